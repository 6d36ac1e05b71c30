/*
 * Translates a native window and records, per window handle, the English value of each text it
 * changed, so a language switch can write them again. TranslateComponent takes the pending
 * TP_Ignore ids, creates a TMarker in the static map, and hooks the window so the marker is erased
 * at WM_NCDESTROY. It then runs TWalk, which records the caption, the menu items and the child
 * controls' texts and writes each translation at once through Apply. RetranslateComponent replays
 * Apply over those records and needs an earlier TranslateComponent of the same window.
 */
#include "i18n/win32/gnugettext_win32.h"

#include "platform/windows/win_api.h"

#include <map>
#include <set>
#include <vector>

#include "i18n/gnugettext.h"
#include "platform/windows/win_text.h"

namespace {

// Where a recorded text lives.
enum class TTextSlot { WindowText, ListColumn, Tab, MenuItem, Lines };

// One text, with the English value read when it was recorded; Apply always translates from
// english, never from the text currently shown.
struct TRecordedText {
  TTextSlot slot;
  HWND control;      // the window of every slot but MenuItem
  HMENU menu;        // MenuItem: the menu holding the item
  int index;         // the column, tab or menu position
  std::wstring english;
};

// What TranslateComponent leaves on a window.
struct TMarker {
  std::string lastLanguage;
  std::vector<TRecordedText> texts;
};

// Keyed by handle. Windows can give a freed handle to a new window, so each entry must leave
// together with its window (ForgetOnDestroy).
std::map<HWND, TMarker>& Markers() {
  static std::map<HWND, TMarker> markers;
  return markers;
}

// Control and menu ids per window, consumed by that window's next TranslateComponent.
std::map<HWND, std::set<int>>& PendingIgnores() {
  static std::map<HWND, std::set<int>> ignores;
  return ignores;
}

std::string CurrentLanguage() {
  return DefaultInstance().GetCurrentLanguage();
}

// The marker goes with its window.
LRESULT CALLBACK ForgetOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR id, DWORD_PTR) {
  // WM_NCDESTROY is the last message a window receives; the subclass is removed with the id 0 it
  // was installed with.
  if (message == WM_NCDESTROY) {
    Markers().erase(window);
    RemoveWindowSubclass(window, ForgetOnDestroy, id);
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

bool IsClass(HWND window, const wchar_t* name) {
  return lstrcmpiW(ClassOf(window).c_str(), name) == 0;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // Resized to the count GetWindowTextW actually copied, which can be less than the reported
  // length, so the spare NULs are dropped.
  text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

// A menu caption: the text before a tab is translated, the shortcut after it kept.
std::wstring TranslateMenuCaption(const std::wstring& caption) {
  const size_t tab = caption.find(L'\t');
  // "&Open\tCtrl+O" translates "&Open" and appends "\tCtrl+O" unchanged.
  if (tab == std::wstring::npos) return TranslateWide(caption);
  return TranslateWide(caption.substr(0, tab)) + caption.substr(tab);
}

// Every non-empty line on its own.
std::wstring TranslateLines(const std::wstring& text) {
  std::wstring result;
  size_t start = 0;
  // The <= lets a text that ends in a line feed keep its final empty line: "A\n" becomes the
  // translation of "A" followed by "\r\n".
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    // A line split on \n may end in \r, which is removed before the lookup; every break is written
    // back as \r\n.
    const bool carriageReturn = !line.empty() && line.back() == L'\r';
    if (carriageReturn) line.pop_back();
    if (!line.empty()) {
      line = TranslateWide(line);
      while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
    }
    result += line;
    if (end == text.size()) break;
    result += L"\r\n";
    start = end + 1;
  }
  return result;
}

std::wstring ColumnText(HWND list, int column, bool& exists) {
  wchar_t buffer[256] = L"";
  LVCOLUMNW info{};
  info.mask = LVCF_TEXT;
  info.pszText = buffer;
  info.cchTextMax = 256;
  // LVM_GETCOLUMNW returns 0 for a column that doesn't exist, which ends WalkColumns; captions are
  // cut at 255 characters.
  exists = SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info)) != 0;
  return buffer;
}

std::wstring TabText(HWND tabs, int tab) {
  wchar_t buffer[256] = L"";
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = 256;
  // A tab that can't be read leaves buffer empty, and Record drops empty texts.
  SendMessageW(tabs, TCM_GETITEMW, tab, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

std::wstring MenuText(HMENU menu, int position) {
  wchar_t buffer[256] = L"";
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_FTYPE;
  info.dwTypeData = buffer;
  info.cch = 256;
  // Testing MFT_SEPARATOR needs MIIM_FTYPE in the mask. Separators and failed queries give an
  // empty text, which is not recorded.
  if (!GetMenuItemInfoW(menu, position, TRUE, &info) || (info.fType & MFT_SEPARATOR)) return L"";
  return buffer;
}

// Puts the translation of `text.english` in its place.
void Apply(const TRecordedText& text) {
  switch (text.slot) {
    case TTextSlot::WindowText:
      SetWindowTextW(text.control, TranslateWide(text.english).c_str());
      break;
    case TTextSlot::Lines:
      SetWindowTextW(text.control, TranslateLines(text.english).c_str());
      break;
    case TTextSlot::ListColumn: {
      std::wstring caption = TranslateWide(text.english);
      LVCOLUMNW info{};
      info.mask = LVCF_TEXT;
      info.pszText = &caption[0];
      SendMessageW(text.control, LVM_SETCOLUMNW, text.index, reinterpret_cast<LPARAM>(&info));
      break;
    }
    case TTextSlot::Tab: {
      std::wstring caption = TranslateWide(text.english);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = &caption[0];
      SendMessageW(text.control, TCM_SETITEMW, text.index, reinterpret_cast<LPARAM>(&item));
      break;
    }
    case TTextSlot::MenuItem: {
      std::wstring caption = TranslateMenuCaption(text.english);
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_STRING;
      info.dwTypeData = &caption[0];
      SetMenuItemInfoW(text.menu, text.index, TRUE, &info);
      break;
    }
  }
}

class TWalk {
 public:
  TWalk(HWND window, std::set<int> ignored, TMarker& marker)
      : window_(window), ignored_(std::move(ignored)), marker_(marker) {}

  void Run() {
    // The window caption comes first, then the menu bar, then every descendant control, because
    // EnumChildWindows also visits children of children.
    Record({TTextSlot::WindowText, window_, nullptr, 0, WindowText(window_)});
    if (HMENU menu = GetMenu(window_)) WalkMenu(menu);
    EnumChildWindows(window_, &TWalk::VisitChild, reinterpret_cast<LPARAM>(this));
  }

 private:
  static BOOL CALLBACK VisitChild(HWND child, LPARAM walk) {
    reinterpret_cast<TWalk*>(walk)->WalkControl(child);
    return TRUE;
  }

  // A control inside a window that carries its own record is that window's.
  bool TranslatedOnItsOwn(HWND control) const {
    // Starts at the control itself and stops below window_, so the walked window's own marker,
    // which already exists, never counts.
    for (HWND parent = control; parent != nullptr && parent != window_;
         parent = GetParent(parent))
      if (Markers().count(parent) != 0) return true;
    return false;
  }

  void WalkControl(HWND control) {
    // An ignored dialog id skips only that control; its descendants are still visited on their own
    // by EnumChildWindows.
    if (ignored_.count(GetDlgCtrlID(control)) != 0 || TranslatedOnItsOwn(control)) return;
    if (IsClass(control, WC_LISTVIEWW)) return WalkColumns(control);
    if (IsClass(control, WC_TABCONTROLW)) return WalkTabs(control);
    if (IsClass(control, L"Edit") || IsClass(control, L"RICHEDIT50W") ||
        IsClass(control, L"RichEdit20W")) {
      // Only read-only edit and rich-edit controls are translated, line by line; editable ones are
      // left as they are.
      if (GetWindowLongW(control, GWL_STYLE) & ES_READONLY)
        Record({TTextSlot::Lines, control, nullptr, 0, WindowText(control)});
      return;
    }
    if (IsClass(control, WC_BUTTONW) || IsClass(control, WC_STATICW) || IsClass(control, WC_LINK))
      Record({TTextSlot::WindowText, control, nullptr, 0, WindowText(control)});
  }

  void WalkColumns(HWND list) {
    bool exists = true;
    // Columns are counted by asking for each in turn until LVM_GETCOLUMNW fails.
    for (int column = 0;; ++column) {
      std::wstring caption = ColumnText(list, column, exists);
      if (!exists) return;
      Record({TTextSlot::ListColumn, list, nullptr, column, caption});
    }
  }

  void WalkTabs(HWND tabs) {
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int tab = 0; tab < count; ++tab)
      Record({TTextSlot::Tab, tabs, nullptr, tab, TabText(tabs, tab)});
  }

  void WalkMenu(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
      const UINT id = GetMenuItemID(menu, position);
      HMENU submenu = GetSubMenu(menu, position);
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_ID;
      GetMenuItemInfoW(menu, position, TRUE, &info);
      // GetMenuItemID gives -1 for an item that opens a submenu, so such items are matched by the
      // wID from GetMenuItemInfoW. An ignored item also skips its whole submenu.
      if (ignored_.count(static_cast<int>(submenu != nullptr ? info.wID : id)) != 0) continue;
      Record({TTextSlot::MenuItem, nullptr, menu, position, MenuText(menu, position)});
      if (submenu != nullptr) WalkMenu(submenu);
    }
  }

  void Record(TRecordedText text) {
    // Empty texts are neither recorded nor written, so a retranslation never touches them.
    if (text.english.empty()) return;
    marker_.texts.push_back(text);
    Apply(text);
  }

  HWND window_;
  std::set<int> ignored_;
  TMarker& marker_;
};

}  // namespace

std::wstring TranslateWide(const std::wstring& text) {
  return Wide(TranslateText(Utf8(text)));
}

std::wstring TranslateWide(const char* text) {
  return Wide(TranslateText(text));
}

void TranslateComponent(HWND window) {
  std::set<int> ignored;
  // Pending ids are consumed even when the window was translated before and no walk runs.
  auto pending = PendingIgnores().find(window);
  if (pending != PendingIgnores().end()) {
    ignored = std::move(pending->second);
    PendingIgnores().erase(pending);
  }
  auto found = Markers().find(window);
  if (found == Markers().end()) {
    TMarker& marker = Markers()[window];
    SetWindowSubclass(window, ForgetOnDestroy, 0, 0);
    TWalk(window, std::move(ignored), marker).Run();
    marker.lastLanguage = CurrentLanguage();
    return;
  }
  if (found->second.lastLanguage != CurrentLanguage())
    MessageBoxW(nullptr,
                L"This application tried to switch the language, but in an incorrect way. The "
                L"programmer needs to replace a call to TranslateComponent with a call to "
                L"RetranslateComponent(). The programmer should see the changelog of gnugettext "
                L"for more information.",
                L"Error", MB_OK | MB_ICONERROR);
  // In both branches lastLanguage becomes the current language; the window's texts are not written
  // here.
  found->second.lastLanguage = CurrentLanguage();
}

void RetranslateComponent(HWND window) {
  auto found = Markers().find(window);
  if (found == Markers().end())
    throw EGGProgrammingError(
        "Retranslate was called on an object that has not been translated before. Please use "
        "TranslateComponent() before RetranslateComponent().");
  TMarker& marker = found->second;
  if (marker.lastLanguage == CurrentLanguage()) return;
  // Records are applied in recording order, at the handles and indexes stored when they were
  // recorded.
  for (const TRecordedText& text : marker.texts) Apply(text);
  marker.lastLanguage = CurrentLanguage();
}

void TP_Ignore(HWND window, int id) {
  PendingIgnores()[window].insert(id);
}

std::string LastLanguageOf(HWND window) {
  auto found = Markers().find(window);
  return found != Markers().end() ? found->second.lastLanguage : std::string();
}
