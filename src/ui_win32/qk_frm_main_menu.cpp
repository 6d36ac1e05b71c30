// The main window's commands: its buttons, its menu with the help links, and the language
// menu.
#include "front/help_links.h"
#include "front/language_names.h"
#include "front/language_switch.h"
#include "i18n/win32/gnugettext_win32.h"
#include "platform/windows/win_text.h"
#include "system/UtilFuncs.h"
#include "system/globals.h"
#include "ui_win32/accessible.h"
#include "ui_win32/qk_frm_about.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/qk_frm_main.h"
#include "ui_win32/language.h"
#include "ui_win32/resource_ids.h"

namespace {

// The language items and the help links have consecutive identifiers, in the order of their
// tables.
static_assert(miTurkish - miDutch + 1 == std::tuple_size<decltype(kLanguageItems)>::value);
static_assert(ContactTechnicalSupport1 - miHomepage + 1 ==
              std::tuple_size<decltype(kHelpLinks)>::value);

int LanguageItemId(size_t index) { return miDutch + static_cast<int>(index); }
int HelpItemId(size_t index) { return miHomepage + static_cast<int>(index); }

}  // namespace

void TFrmMain::OnCommand(int id) {
  switch (id) {
    case btnRun:
    case miRun: return btnRunClick();
    case bbtnCancel:
    case miCancel: return bbtnCancelClick();
    case btnOptions:
    case miOptions: return btnOptionsClick();
    case bbtnClose:
    case miExit: return bbtnCloseClick();
    case miAbout: return miAboutClick();
    default: break;
  }
  for (size_t i = 0; i < kHelpLinks.size(); ++i)
    if (id == HelpItemId(i)) OpenDocument(LinkOf(kHelpLinks[i], GlobalVars));
  for (size_t i = 0; i < kLanguageItems.size(); ++i)
    if (id == LanguageItemId(i)) ApplyLanguage(kLanguageItems[i].Code, true);
}

// OK writes the settings to the configuration file at once, so a session that ends without
// closing the program keeps them.
void TFrmMain::btnOptionsClick() {
  if (ShowFrmOptions()) run_.SaveSettings();
}

void TFrmMain::miAboutClick() {
  ShowFrmAbout();
}

// A help item whose branding link is empty would do nothing: it is not shown.
void TFrmMain::RemoveEmptyHelpLinks() {
  for (size_t i = 0; i < kHelpLinks.size(); ++i)
    if (LinkOf(kHelpLinks[i], GlobalVars).empty())
      DeleteMenu(GetMenu(handle_), static_cast<UINT>(HelpItemId(i)), MF_BYCOMMAND);
}

// Each language item shows its language in its own name; the items are never translated.
void TFrmMain::NameLanguageItems() {
  for (size_t i = 0; i < kLanguageItems.size(); ++i) {
    std::wstring name = Wide(LanguageName(kLanguageItems[i].Code));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = name.data();
    SetMenuItemInfoW(GetMenu(handle_), static_cast<UINT>(LanguageItemId(i)), FALSE, &info);
    TP_Ignore(handle_, LanguageItemId(i));
  }
}

// The item of `code` is checked, "English" for any code without an item of its own.
void TFrmMain::ApplyLanguage(const std::string& code, bool doSwitch) {
  CheckMenuRadioItem(GetMenu(handle_), static_cast<UINT>(LanguageItemId(0)),
                     static_cast<UINT>(LanguageItemId(kLanguageItems.size() - 1)),
                     static_cast<UINT>(LanguageItemId(CheckedLanguageItem(code))), MF_BYCOMMAND);
  if (doSwitch) SwitchProgramLanguage(code, config_, run_, *this);
}

void TFrmMain::UseLanguage(const std::string& code) { SwitchLanguage(code); }

void TFrmMain::RetranslateMainWindow() { Localize(true); }

void TFrmMain::RetranslateTheRest() {
  RetranslateDrives();
  LocalizeFrmAbout();
  LocalizeFrmOptions();
  LocalizeFrmSelect();
  LocalizeFrmDeleted();
  AnnounceAccessibleTexts();
}
