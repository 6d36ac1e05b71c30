// The windows as a screen reader reads them through oleacc: the name of every control that
// takes the keyboard focus, in English and after a switch to German from the Language menu
// (which announces the new names); the hints of the options as descriptions; the browser
// list's items with their ticks, the greyed ones unavailable with the reason.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/qk_files.h"
#include "platform/path_text.h"
#include "platform/windows/win_text.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/qk_frm_about.h"
#include "ui_win32/qk_frm_deleted.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/qk_frm_options.h"
#include "ui_win32/qk_frm_select.h"
#include "ui_win32/input_query.h"
#include "ui_win32/resource_ids.h"
#include "window/window_fixture.h"

namespace {

// The accessible object of a control, released at the end of the scope.
class Accessible {
 public:
  explicit Accessible(HWND control) {
    // object_ starts null, and Valid() tells whether a COM object came back. OBJID_CLIENT asks for
    // the control's client area rather than its window frame.
    AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                               reinterpret_cast<void**>(&object_));
  }
  // Copying is deleted so that the one reference is released only once, by the destructor.
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;
  ~Accessible() {
    if (object_ != nullptr) object_->Release();
  }
  bool Valid() const { return object_ != nullptr; }

  // CHILDID_SELF asks about the control itself, while ids 1 to n ask about its items, such as list
  // rows. Every method here but Valid needs a valid object.
  std::wstring Name(LONG child = CHILDID_SELF) const {
    return Text(child, &IAccessible::get_accName);
  }
  std::wstring Description(LONG child = CHILDID_SELF) const {
    return Text(child, &IAccessible::get_accDescription);
  }
  LONG State(LONG child = CHILDID_SELF) const {
    VARIANT state;
    VariantInit(&state);
    // The result is -1 when the call fails or the answer is not a 32-bit integer.
    return SUCCEEDED(object_->get_accState(Child(child), &state)) && state.vt == VT_I4
               ? state.lVal
               : -1;
  }
  LONG Role(LONG child = CHILDID_SELF) const {
    VARIANT role;
    VariantInit(&role);
    return SUCCEEDED(object_->get_accRole(Child(child), &role)) && role.vt == VT_I4 ? role.lVal
                                                                                    : -1;
  }
  std::wstring DefaultAction(LONG child) const {
    return Text(child, &IAccessible::get_accDefaultAction);
  }
  HRESULT DoDefaultAction(LONG child) const {
    return object_->accDoDefaultAction(Child(child));
  }
  LONG ChildCount() const {
    // The count stays -1 if the call fails without writing it.
    LONG count = -1;
    object_->get_accChildCount(&count);
    return count;
  }

 private:
  // Builds the VT_I4 VARIANT that IAccessible takes as a child id. A plain integer needs no
  // VariantClear.
  static VARIANT Child(LONG child) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    return id;
  }
  // Takes a member pointer to one of the BSTR getters, so name, description and default action
  // share one way of freeing the string.
  std::wstring Text(LONG child, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
      const {
    BSTR text = nullptr;
    // Only S_OK counts. S_FALSE, which a getter returns when the property is absent, gives an
    // empty string just as a failure does.
    if ((object_->*get)(Child(child), &text) != S_OK || text == nullptr) return L"";
    // SysStringLen keeps the whole BSTR, and the copy is taken before the string is freed.
    std::wstring result(text, SysStringLen(text));
    SysFreeString(text);
    return result;
  }

  IAccessible* object_ = nullptr;
};

enum class Window { Main, Select, Deleted, Options, About };

// One row of kNames: the window, the control's dialog id in it, and its expected name under the
// English and the German catalog.
struct ExpectedName {
  Window window;
  int id;
  const wchar_t* english;
  const wchar_t* german;
};

// The controls named for a screen reader, those named by their captions, and an input named
// by the label before it.
const ExpectedName kNames[] = {
    {Window::Main, lvDrives, L"Drives to clean", L"Zu bereinigende Laufwerke"},
    {Window::Main, btnRun, L"Run", L"Ausführen"},
    {Window::Main, bbtnCancel, L"Cancel", L"Abbrechen"},
    {Window::Main, btnOptions, L"Options", L"Optionen"},
    {Window::Select, lvGroups, L"Groups", L"Gruppen"},
    {Window::Select, cbGroupFilter, L"Show group", L"Gruppe anzeigen"},
    {Window::Select, edNameFilter, L"Filter by name", L"Nach Name filtern"},
    {Window::Select, lvSelectFiles, L"Found files", L"Gefundene Dateien"},
    {Window::Select, btnDisableAll, L"Disable all", L"Alle abwählen"},
    {Window::Select, bbtnCancel, L"Cancel", L"Abbrechen"},
    {Window::Deleted, lvDeletedFiles, L"Deleted files", L"Gelöschte Dateien"},
    {Window::Deleted, bbtnClose, L"Close", L"Schließen"},
    {Window::Options, pgcOptions, L"Options", L"Optionen"},
    {Window::Options, clbBrowsers, L"Browsers", L"Browser"},
    {Window::Options, rbtnRemove, L"Normally remove", L"Normal entfernen"},
    {Window::Options, lbFileSearchMasks, L"File search masks (wildcards)",
     L"Dateisuchmasken (Platzhalter)"},
    {Window::Options, lbFileExceptions, L"File exceptions (wildcards)",
     L"Dateiausnahmen (Platzhalter)"},
    {Window::Options, lbDirectoryExceptions, L"Directory exceptions (wildcards)",
     L"Verzeichnisausnahmen (Platzhalter)"},
    {Window::Options, btnAddFileSearchMask, L"Add file search mask", L"Suchmaske hinzufügen"},
    {Window::Options, btnRemoveFileSearchMask, L"Remove file search mask",
     L"Suchmaske entfernen"},
    {Window::Options, btnAddFileExceptions, L"Add file exception", L"Dateiausnahme hinzufügen"},
    {Window::Options, btnRemoveFileExceptions, L"Remove file exception",
     L"Dateiausnahme entfernen"},
    {Window::Options, btnAddDirectoryExceptions, L"Add directory exception",
     L"Ordnerausnahme hinzufügen"},
    {Window::Options, btnRemoveDirectoryExceptions, L"Remove directory exception",
     L"Ordnerausnahme entfernen"},
    {Window::Options, seTemporaryMinimumAge, L"Minimum age of temporary files (hours):",
     L"Mindestalter temporärer Dateien (Stunden):"},
    {Window::Options, btnDefault, L"Default", L"Standard"},
    {Window::About, PageControlMain, L"About", L"Info"},
    {Window::About, reComment, L"License", L"Lizenz"},
    {Window::About, LabelWeb, L"Web site:", L"Website:"},
    {Window::About, LabelSupportEmail, L"Support:", L"Support:"},
};

class Accessibility : public WindowTest {
 protected:
  // main_window_ must already be set from CreateProgramWindows; the other handles come from the
  // fixture's functions.
  HWND WindowOf(Window window) const {
    switch (window) {
      case Window::Main: return main_window_;
      case Window::Select: return FrmSelectHandle();
      case Window::Deleted: return FrmDeletedHandle();
      case Window::Options: return FrmOptionsHandle();
      case Window::About: return FrmAboutHandle();
    }
    return nullptr;
  }

  // An ASSERT returns from the whole loop at the first missing control or object. Name mismatches
  // are non-fatal, so every one of them is listed.
  void ExpectNames(bool german) const {
    for (const ExpectedName& expected : kNames) {
      HWND control = GetDlgItem(WindowOf(expected.window), expected.id);
      ASSERT_NE(control, nullptr) << expected.id;
      Accessible accessible(control);
      ASSERT_TRUE(accessible.Valid()) << expected.id;
      EXPECT_EQ(Utf8(accessible.Name()), Utf8(german ? expected.german : expected.english))
          << "control " << expected.id;
    }
  }

  // The controls of `window` that take the focus and have no name, or the name of another
  // one of the same role, as "<identifier> '<name>'".
  static std::vector<std::string> Unnamed(HWND window) {
    std::vector<std::string> unnamed;
    std::vector<std::wstring> seen;
    // Only direct children are walked, in z-order, and only those with WS_TABSTOP.
    for (HWND control = GetWindow(window, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
      if (!(GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP)) continue;
      Accessible accessible(control);
      const std::wstring name = accessible.Valid() ? accessible.Name() : L"";
      // The key joins role and name. Two buttons both named "Cancel" count as a duplicate, but a
      // button and a list sharing a name do not.
      const std::wstring key = std::to_wstring(accessible.Role()) + L" " + name;
      const bool twice = std::find(seen.begin(), seen.end(), key) != seen.end();
      // The first control of a pair passes, and each later one is reported, as is each control
      // with an empty name.
      if (name.empty() || twice)
        unnamed.push_back(std::to_string(GetDlgCtrlID(control)) + " '" + Utf8(name) + "'");
      seen.push_back(key);
    }
    return unnamed;
  }

  void ExpectEveryFocusableControlNamed() const {
    for (Window window :
         {Window::Main, Window::Select, Window::Deleted, Window::Options, Window::About})
      EXPECT_EQ(Unnamed(WindowOf(window)), std::vector<std::string>())
          << "window " << static_cast<int>(window);
  }

  // Each test sets this from CreateProgramWindows, and WindowOf depends on it.
  HWND main_window_ = nullptr;
};

TEST_F(Accessibility, EveryControlHasItsNameInTheCurrentLanguage) {
  main_window_ = CreateProgramWindows();
  ExpectNames(false);
  ExpectEveryFocusableControlNamed();

  // SendMessageW returns only after the main window has handled the command, so the names are read
  // after the switch.
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(miGerman, 0), 0);
  ExpectNames(true);
  ExpectEveryFocusableControlNamed();
  // Switching back to English keeps later tests in this process from starting in German.
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(miEnglish, 0), 0);
}

TEST_F(Accessibility, OptionHintsAreDescriptions) {
  main_window_ = CreateProgramWindows();
  HWND options = FrmOptionsHandle();
  EXPECT_EQ(Utf8(Accessible(GetDlgItem(options, cbCookies)).Description()),
            "Removes the browser cookies.");
  EXPECT_EQ(Utf8(Accessible(GetDlgItem(options, btnDefault)).Description()),
            "Resets settings to default values.");
  // A control without a hint has an empty description.
  EXPECT_EQ(Utf8(Accessible(GetDlgItem(options, bbtnOK)).Description()), "");
  // Descriptions follow the language switch just as names do.
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(miGerman, 0), 0);
  EXPECT_EQ(Utf8(Accessible(GetDlgItem(options, cbCookies)).Description()),
            "Entfernt die Cookies der Browser.");
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(miEnglish, 0), 0);
}

// After a language switch a screen reader listening for name changes hears the new names.
std::vector<std::pair<HWND, std::wstring>> heardNames;

// Turns the event's window, object and child ids into an object through AccessibleObjectFromEvent.
// It records the name the control has when the callback runs, which with out-of-context hooks
// comes after the event.
void CALLBACK HearNameChange(HWINEVENTHOOK, DWORD, HWND control, LONG object, LONG child, DWORD,
                             DWORD) {
  IAccessible* accessible = nullptr;
  VARIANT id;
  VariantInit(&id);
  if (FAILED(AccessibleObjectFromEvent(control, object, child, &accessible, &id))) return;
  BSTR name = nullptr;
  if (accessible->get_accName(id, &name) == S_OK) {
    heardNames.emplace_back(control, std::wstring(name, SysStringLen(name)));
    SysFreeString(name);
  }
  // Releases the reference that AccessibleObjectFromEvent handed over.
  accessible->Release();
}

TEST_F(Accessibility, ALanguageSwitchAnnouncesTheNewNames) {
  main_window_ = CreateProgramWindows();
  heardNames.clear();
  // Only name-change events from this process are hooked. WINEVENT_OUTOFCONTEXT delivers them
  // through this thread's message queue, so they arrive only while messages are pumped.
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, HearNameChange,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(miGerman, 0), 0);
  HWND drives = GetDlgItem(main_window_, lvDrives);
  // Returns the first name recorded for the drives list, or empty until one has arrived.
  const auto heard = [&] {
    for (const auto& [control, name] : heardNames)
      if (control == drives) return Utf8(name);
    return std::string();
  };
  PumpUntil([&] { return !heard().empty(); }, 5);
  // Unhooking before switching back keeps the English names from reaching heardNames.
  UnhookWinEvent(hook);
  EXPECT_EQ(heard(), "Zu bereinigende Laufwerke");
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(miEnglish, 0), 0);
}

// The input box of a mask list: its field is named by the prompt above it.
TEST_F(Accessibility, TheInputBoxFieldIsNamedByItsPrompt) {
  main_window_ = CreateProgramWindows();
  std::wstring name;
  // The steps run in turn while ShowFrmOptions blocks. First Add opens the input box, then the
  // field's name is read and the box is cancelled, and last the options dialog is cancelled.
  Script script({
      {FrmOptionsHandle, [] {
         SendMessageW(GetDlgItem(FrmOptionsHandle(), btnAddFileExceptions), BM_CLICK, 0, 0);
       }},
      {InputQueryHandle, [&] {
         name = Accessible(GetDlgItem(InputQueryHandle(), edValue)).Name();
         SendMessageW(GetDlgItem(InputQueryHandle(), IDCANCEL), BM_CLICK, 0, 0);
       }},
      {FrmOptionsHandle, [] {
         SendMessageW(GetDlgItem(FrmOptionsHandle(), bbtnCancel), BM_CLICK, 0, 0);
       }},
  });
  ShowFrmOptions();
  // Done() shows that every step ran, so name was really read from the open box.
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Utf8(name), "Add a file exception (e.g. system.bak).");  // the English catalog's
}

// A screen reader is a program of its own: the names reach it across processes.
TEST_F(Accessibility, AnotherProcessHearsTheNames) {
  // The program runs as its own process with a settings file in the test's folder, so the names
  // are read through oleacc across processes.
  HANDLE process =
      StartProgram("sweepline.exe", L"/f \"" + Wide(JoinPath(folder_, "reader.dat")) + L"\"");
  HWND window = nullptr;
  // PumpUntil keeps this thread's messages moving while it waits for the program's window.
  ASSERT_TRUE(PumpUntil([&] { return (window = ProgramWindow(process)) != nullptr; }));
  EXPECT_EQ(Utf8(Accessible(GetDlgItem(window, lvDrives)).Name()), "Drives to clean");
  EXPECT_EQ(Utf8(Accessible(GetDlgItem(window, btnRun)).Name()), "Run");
  // PostMessageW does not block on the other process. FinishProgram then gives its exit code,
  // which must be 0 after a normal close.
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(FinishProgram(process), 0);
}

// The review's rows read with their paths and their ticks: an unticked row is heard as such
// (not as a blank), with the action that ticks it, which ticks its record.
TEST_F(Accessibility, ReviewRowsAreNamedTicks) {
  main_window_ = CreateProgramWindows();
  TQKFileList list(*config_);
  list.Add("C:\\d\\a.tmp", 10, kKindFile, grSearchMasks);
  list.Add("C:\\d\\b.tmp", 10, kKindFile, grSearchMasks);
  // Rows with opposite ticks show both default actions and both check states.
  list.Items(0).Ticked = false;
  list.Items(1).Ticked = true;
  struct Row {
    std::string name, action;
    LONG state = 0;
  };
  std::vector<Row> rows;
  HRESULT ticked = E_FAIL;
  bool heardTheTick = false;
  Script script({{FrmSelectHandle, [&] {
    Accessible files(GetDlgItem(FrmSelectHandle(), lvSelectFiles));
    // ChildCount is checked first, so a list not yet filled records nothing and the size ASSERT
    // below fails.
    if (files.Valid() && files.ChildCount() == 2) {
      // Child ids 1 and 2 are the two rows in list order.
      for (LONG child = 1; child <= 2; ++child)
        rows.push_back({Utf8(files.Name(child)), Utf8(files.DefaultAction(child)),
                        files.State(child)});
      // The default action of the unticked first row ticks it. State, read right after, shows that
      // the new tick is reported at once.
      ticked = files.DoDefaultAction(1);
      heardTheTick = (files.State(1) & STATE_SYSTEM_CHECKED) != 0;
    }
    // Closing the dialog lets ShowFoundFiles return.
    SendMessageW(FrmSelectHandle(), WM_CLOSE, 0, 0);
  }}});
  ShowFoundFiles(list, dmRemove);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "C:\\d\\a.tmp");
  EXPECT_EQ(rows[0].action, "Tick");
  EXPECT_EQ(rows[0].state & STATE_SYSTEM_CHECKED, 0);
  EXPECT_EQ(rows[1].name, "C:\\d\\b.tmp");
  EXPECT_EQ(rows[1].action, "Untick");
  EXPECT_NE(rows[1].state & STATE_SYSTEM_CHECKED, 0);
  EXPECT_EQ(ticked, S_OK);
  EXPECT_TRUE(heardTheTick);
  // The tick reached the record in list, not only the control.
  EXPECT_TRUE(list.Items(0).Ticked);
}

// Opera is not installed but ticked, Internet Explorer not installed and not ticked, Firefox
// installed and ticked, Chrome and Safari installed and not ticked.
TEST_F(Accessibility, GreyedBrowsersAreUnavailableWithTheReason) {
  config_->InstalledBrowsers = TQKInstalledBrowsers{false, true, false, true, true};
  config_->Settings.Browsers.InternetExplorer = 0;
  config_->Settings.Browsers.Firefox = 1;
  config_->Settings.Browsers.Opera = 1;
  config_->Settings.Browsers.Safari = 0;
  config_->Settings.Browsers.Chrome = 0;
  // The settings are set before the windows are created and then loaded, so the options dialog
  // shows these ticks.
  main_window_ = CreateProgramWindows();
  LoadSettings(config_->Settings);
  HWND list = GetDlgItem(FrmOptionsHandle(), clbBrowsers);
  struct Row {
    const wchar_t* name;
    bool greyed;
    bool ticked;
  };
  // Rows are expected in alphabetical order of their names, not in the order in which the fields
  // above are set.
  const Row rows[] = {{L"Chrome / Chromium", false, false},
                      {L"Internet Explorer", true, false},
                      {L"Mozilla Firefox", false, true},
                      {L"Opera", true, true},
                      {L"Safari", false, false}};
  Accessible browsers(list);
  ASSERT_TRUE(browsers.Valid());
  ASSERT_EQ(browsers.ChildCount(), 5);
  for (LONG child = 1; child <= 5; ++child) {
    // Child ids start at 1, so child n is row n-1 of the table.
    const Row& row = rows[child - 1];
    SCOPED_TRACE(Utf8(row.name));
    EXPECT_EQ(Utf8(browsers.Name(child)), Utf8(row.name));
    EXPECT_EQ(browsers.Role(child), ROLE_SYSTEM_LISTITEM);
    const LONG state = browsers.State(child);
    // Greyed goes with not installed. Opera is greyed yet keeps its tick.
    EXPECT_EQ((state & STATE_SYSTEM_UNAVAILABLE) != 0, row.greyed);
    EXPECT_EQ((state & STATE_SYSTEM_CHECKED) != 0, row.ticked);
    EXPECT_EQ(Utf8(browsers.Description(child)),
              row.greyed ? "Not installed: cannot be ticked" : "");
  }

  // A tick changed by the user is heard at once; the reason follows the language.
  ListView_SetCheckState(list, 0, TRUE);
  // List-view item 0 is accessible child 1, so Chrome's new tick must appear in State at once.
  EXPECT_NE(browsers.State(1) & STATE_SYSTEM_CHECKED, 0);
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(miGerman, 0), 0);
  // Fresh objects are made after the switch. Child 2, Internet Explorer, is greyed and carries the
  // German reason, while child 1, Chrome, is installed and has none.
  EXPECT_EQ(Utf8(Accessible(list).Description(2)), "Nicht installiert: kann nicht markiert werden");
  EXPECT_EQ(Utf8(Accessible(list).Description(1)), "");
  // Switching back to English keeps later tests from starting in German.
  SendMessageW(main_window_, WM_COMMAND, MAKEWPARAM(miEnglish, 0), 0);
}

}  // namespace
