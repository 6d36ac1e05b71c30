// The main window's menu, its help links, and the language menu.
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "front/language_names.h"
#include "front/qk_helper.h"
#include "i18n/gnugettext.h"
#include "system/UtilFuncs.h"
#include "system/globals.h"
#include "ui/qk_frm_about.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/qk_frm_select.h"
#include "ui/qk_language.h"

namespace {

QMenu* AddMenu(QWidget* parent, QMenuBar* bar, const char* name, const char* caption) {
  auto* menu = new QMenu(QString::fromUtf8(caption), parent);
  menu->setObjectName(QString::fromLatin1(name));
  bar->addMenu(menu);
  return menu;
}

void AddSeparator(QMenu* menu, const char* name) {
  menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

}  // namespace

QAction* TFrmMain::AddMenuItem(QMenu* menu, const char* name, const char* caption,
                               void (TFrmMain::*handler)()) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromLatin1(name));
  connect(item, &QAction::triggered, this, handler);
  return item;
}

void TFrmMain::BuildMenu() {
  QMenuBar* mmMain = menuBar();
  mmMain->setObjectName(QStringLiteral("mmMain"));

  QMenu* miFiles = AddMenu(this, mmMain, "miFiles", GG_TEXT_NOOP("&File"));
  miRun = AddMenuItem(miFiles, "miRun", GG_TEXT_NOOP("&Run"), &TFrmMain::btnRunClick);
  miCancel = AddMenuItem(miFiles, "miCancel", GG_TEXT_NOOP("&Cancel"), &TFrmMain::bbtnCancelClick);
  miCancel->setEnabled(false);
  AddSeparator(miFiles, "N1");
  miExit = AddMenuItem(miFiles, "miExit", GG_TEXT_NOOP("E&xit"), &TFrmMain::bbtnCloseClick);

  QMenu* miEdit = AddMenu(this, mmMain, "miEdit", GG_TEXT_NOOP("&Edit"));
  miLanguage = new QMenu(QStringLiteral(GG_TEXT_NOOP("&Language")), miEdit);
  miLanguage->setObjectName(QStringLiteral("miLanguage"));
  miEdit->addMenu(miLanguage);
  auto* languages = new QActionGroup(miLanguage);
  const struct {
    const char* name;
    const char* code;
    void (TFrmMain::*handler)();
  } items[] = {{"miDutch", "nl", &TFrmMain::miDutchClick},
               {"miEnglish", "en", &TFrmMain::miEnglishClick},
               {"miFrench", "fr", &TFrmMain::miFrenchClick},
               {"miGerman", "de", &TFrmMain::miGermanClick},
               {"miJapanese", "ja", &TFrmMain::miJapaneseClick},
               {"miTurkish", "tr", &TFrmMain::miTurkishClick}};
  for (const auto& design : items) {
    QAction* item = AddMenuItem(miLanguage, design.name, LanguageName(design.code).c_str(),
                                design.handler);
    item->setCheckable(true);
    languages->addAction(item);
    language_items_.push_back({item, design.code});
  }
  miOptions =
      AddMenuItem(miEdit, "miOptions", GG_TEXT_NOOP("&Options..."), &TFrmMain::btnOptionsClick);

  QMenu* miHelp = AddMenu(this, mmMain, "miHelp", GG_TEXT_NOOP("&Help"));
  const auto addLink = [&](const char* name, const char* caption, void (TFrmMain::*handler)(),
                           const std::string& link) {
    QAction* item = AddMenuItem(miHelp, name, caption, handler);
    help_items_.push_back({item, &link});
    return item;
  };
  addLink("miHomepage", GG_TEXT_NOOP("Help Content"), &TFrmMain::miHomepageClick,
          GlobalVars.HelpContectLink)
      ->setShortcut(QKeySequence(Qt::Key_F1));
  addLink("HowTosTutorialVideos1", GG_TEXT_NOOP("How Tos && Tutorial Videos..."),
          &TFrmMain::HowTosTutorialVideos1Click, GlobalVars.HelpHowTosTutorialVideosLink);
  AddSeparator(miHelp, "N2");
  addLink("HomePage1", GG_TEXT_NOOP("Home Page..."), &TFrmMain::HomePage1Click,
          GlobalVars.HelpHomePageLink);
  addLink("MoreFreeTools1", GG_TEXT_NOOP("More Free Tools..."), &TFrmMain::MoreFreeTools1Click,
          GlobalVars.HelpMoreFreeToolsLink);
  AddSeparator(miHelp, "N3");
  addLink("CheckforUpdates1", GG_TEXT_NOOP("Check for Updates..."),
          &TFrmMain::CheckforUpdates1Click, GlobalVars.HelpCheckForUpdatesLink);
  addLink("ContactTechnicalSupport1", GG_TEXT_NOOP("Contact Technical Support..."),
          &TFrmMain::ContactTechnicalSupport1Click, GlobalVars.HelpSupportLink);
  AddSeparator(miHelp, "N4");
  AddMenuItem(miHelp, "miAbout", GG_TEXT_NOOP("About..."), &TFrmMain::miAboutClick);
}

// A help item whose branding link is empty would do nothing: it is not shown.
void TFrmMain::ShowHelpLinks() {
  for (const auto& [item, link] : help_items_) item->setVisible(!link->empty());
}

// OK writes the settings to the configuration file at once, so a session that ends without
// closing the program keeps them.
void TFrmMain::btnOptionsClick() {
  if (FrmOptions->ShowModal() == QDialog::Accepted) run_.SaveSettings();
}
void TFrmMain::miAboutClick() { FrmAbout->ShowModal(); }

void TFrmMain::miHomepageClick() {
  OpenDocument(GlobalVars.HelpContectLink);
}
void TFrmMain::HowTosTutorialVideos1Click() {
  OpenDocument(GlobalVars.HelpHowTosTutorialVideosLink);
}
void TFrmMain::HomePage1Click() {
  OpenDocument(GlobalVars.HelpHomePageLink);
}
void TFrmMain::MoreFreeTools1Click() {
  OpenDocument(GlobalVars.HelpMoreFreeToolsLink);
}
void TFrmMain::CheckforUpdates1Click() {
  OpenDocument(GlobalVars.HelpCheckForUpdatesLink);
}
void TFrmMain::ContactTechnicalSupport1Click() {
  OpenDocument(GlobalVars.HelpSupportLink);
}

void TFrmMain::miDutchClick() {
  ApplyLanguage("nl", true);
}
void TFrmMain::miEnglishClick() {
  ApplyLanguage("en", true);
}
void TFrmMain::miFrenchClick() {
  ApplyLanguage("fr", true);
}
void TFrmMain::miGermanClick() {
  ApplyLanguage("de", true);
}
void TFrmMain::miJapaneseClick() {
  ApplyLanguage("ja", true);
}
void TFrmMain::miTurkishClick() {
  ApplyLanguage("tr", true);
}

// The item of `code` is checked, "English" for any code without an item of its own.
void TFrmMain::ApplyLanguage(const std::string& code, bool doSwitch) {
  QAction* checked = nullptr;
  QAction* english = nullptr;
  for (const auto& [item, itemCode] : language_items_) {
    item->setChecked(false);
    if (itemCode == code) checked = item;
    if (itemCode == "en") english = item;
  }
  (checked != nullptr ? checked : english)->setChecked(true);
  if (!doSwitch) return;

  SwitchLanguage(code);
  config_.Settings.Language = code;
  Localize(true);
  Helper->BuildTexts();
  RetranslateDrives();
  run_.Retranslate();
  if (FrmAbout != nullptr) FrmAbout->Localize(true);
  if (FrmOptions != nullptr) FrmOptions->Localize(true);
  if (FrmSelect != nullptr) FrmSelect->Localize(true);
  if (FrmDeleted != nullptr) FrmDeleted->Localize(true);
}
