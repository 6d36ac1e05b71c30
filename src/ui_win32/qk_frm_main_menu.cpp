// The main window's commands: its buttons, its menu with the help links, and the language
// menu.
#include "i18n/win32/gnugettext_win32.h"
#include "system/UtilFuncs.h"
#include "system/globals.h"
#include "system/qk_helper.h"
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
    case miExit:
    case IDCANCEL: return bbtnCloseClick();  // Esc, like the window's own Close
    case miAbout: return miAboutClick();
    case miHomepage:
    case HowTosTutorialVideos1:
    case HomePage1:
    case MoreFreeTools1:
    case CheckforUpdates1:
    case ContactTechnicalSupport1: return OpenHelpLink(id);
    default: break;
  }
  for (const auto& [item, code] : kLanguageItems)
    if (id == item) ApplyLanguage(code, true);
}

void TFrmMain::btnOptionsClick() {
  ShowFrmOptions();
}

void TFrmMain::miAboutClick() {
  ShowFrmAbout();
}

void TFrmMain::OpenHelpLink(int id) {
  const std::pair<int, const std::string*> links[] = {
      {miHomepage, &GlobalVars.HelpContectLink},
      {HowTosTutorialVideos1, &GlobalVars.HelpHowTosTutorialVideosLink},
      {HomePage1, &GlobalVars.HelpHomePageLink},
      {MoreFreeTools1, &GlobalVars.HelpMoreFreeToolsLink},
      {CheckforUpdates1, &GlobalVars.HelpCheckForUpdatesLink},
      {ContactTechnicalSupport1, &GlobalVars.HelpSupportLink}};
  for (const auto& [item, link] : links)
    if (item == id) OpenDocument(*link);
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
}
