// The main window's commands: its buttons, its menu with the help links, and the language
// menu.
#include "front/language_names.h"
#include "front/qk_helper.h"
#include "i18n/win32/gnugettext_win32.h"
#include "platform/windows/win_text.h"
#include "system/UtilFuncs.h"
#include "system/globals.h"
#include "ui_win32/qk_accessible.h"
#include "ui_win32/qk_frm_about.h"
#include "ui_win32/qk_frm_dialogs.h"
#include "ui_win32/qk_frm_main.h"
#include "ui_win32/qk_language.h"
#include "ui_win32/resource_ids.h"

namespace {

// The items of the language menu, in their order, with their codes.
const std::pair<int, const char*> kLanguageItems[] = {
    {miDutch, "nl"},  {miEnglish, "en"},  {miFrench, "fr"},
    {miGerman, "de"}, {miJapanese, "ja"}, {miTurkish, "tr"}};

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
  OpenHelpLink(id);
  for (const auto& [item, code] : kLanguageItems)
    if (id == item) ApplyLanguage(code, true);
}

// OK writes the settings to the configuration file at once, so a session that ends without
// closing the program keeps them.
void TFrmMain::btnOptionsClick() {
  if (ShowFrmOptions()) run_.SaveSettings();
}

void TFrmMain::miAboutClick() {
  ShowFrmAbout();
}

void TFrmMain::OpenHelpLink(int id) {
  for (const auto& [item, link] : HelpLinks())
    if (item == id) OpenDocument(*link);
}

// Each language item shows its language in its own name; the items are never translated.
void TFrmMain::NameLanguageItems() {
  for (const auto& [item, code] : kLanguageItems) {
    std::wstring name = Wide(LanguageName(code));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = name.data();
    SetMenuItemInfoW(GetMenu(handle_), static_cast<UINT>(item), FALSE, &info);
    TP_Ignore(handle_, item);
  }
}

// The item of `code` is checked, "English" for any code without an item of its own.
void TFrmMain::ApplyLanguage(const std::string& code, bool doSwitch) {
  int checked = miEnglish;
  for (const auto& [item, itemCode] : kLanguageItems)
    if (code == itemCode) checked = item;
  CheckMenuRadioItem(GetMenu(handle_), miDutch, miTurkish, static_cast<UINT>(checked),
                     MF_BYCOMMAND);
  if (!doSwitch) return;

  SwitchLanguage(code);
  config_.Settings.Language = code;
  Localize(true);
  Helper->BuildTexts();
  RetranslateDrives();
  run_.Retranslate();
  LocalizeFrmAbout();
  LocalizeFrmOptions();
  LocalizeFrmSelect();
  LocalizeFrmDeleted();
  AnnounceAccessibleTexts();
}
