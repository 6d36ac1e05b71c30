// The main window's menu, its help links, and the language menu.
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "front/help_links.h"
#include "front/language_names.h"
#include "front/language_switch.h"
#include "i18n/gnugettext.h"
#include "system/UtilFuncs.h"
#include "system/globals.h"
#include "ui/qk_frm_about.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/qk_frm_select.h"
#include "ui/language.h"

namespace {

// Creates a menu owned by `parent` and appends it to the bar. The caption is used as given; the
// GG_TEXT_NOOP texts passed in are only marked for translation, not translated here. The Latin-1
// object name gives the menu a fixed identity whatever language is shown.
QMenu* AddMenu(QWidget* parent, QMenuBar* bar, const char* name, const char* caption) {
  auto* menu = new QMenu(QString::fromUtf8(caption), parent);
  menu->setObjectName(QString::fromLatin1(name));
  bar->addMenu(menu);
  return menu;
}

QAction* AddAction(QMenu* menu, const char* name, const char* caption) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

void AddSeparator(QMenu* menu, const char* name) {
  menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

}  // namespace

// Same as AddAction, but also wires the item's triggered signal to a member handler of this
// window. Because `this` is the connection's context, the connection ends when the window does.
QAction* TFrmMain::AddMenuItem(QMenu* menu, const char* name, const char* caption,
                               void (TFrmMain::*handler)()) {
  QAction* item = AddAction(menu, name, caption);
  connect(item, &QAction::triggered, this, handler);
  return item;
}

// Builds File, Edit and Help in that order on the window's own menu bar, and keeps the items that
// other code must reach (miRun, miCancel, miExit, miLanguage, miOptions) in members.
void TFrmMain::BuildMenu() {
  QMenuBar* mmMain = menuBar();
  mmMain->setObjectName(QStringLiteral("mmMain"));

  QMenu* miFiles = AddMenu(this, mmMain, "miFiles", GG_TEXT_NOOP("&File"));
  miRun = AddMenuItem(miFiles, "miRun", GG_TEXT_NOOP("&Run"), &TFrmMain::btnRunClick);
  miCancel = AddMenuItem(miFiles, "miCancel", GG_TEXT_NOOP("&Cancel"), &TFrmMain::bbtnCancelClick);
  // Cancel starts disabled; nothing in this method enables it.
  miCancel->setEnabled(false);
  AddSeparator(miFiles, "N1");
  miExit = AddMenuItem(miFiles, "miExit", GG_TEXT_NOOP("E&xit"), &TFrmMain::bbtnCloseClick);

  QMenu* miEdit = AddMenu(this, mmMain, "miEdit", GG_TEXT_NOOP("&Edit"));
  // The language menu is made by hand rather than with AddMenu because it goes into Edit, not onto
  // the bar.
  miLanguage = new QMenu(QStringLiteral(GG_TEXT_NOOP("&Language")), miEdit);
  miLanguage->setObjectName(QStringLiteral("miLanguage"));
  miEdit->addMenu(miLanguage);
  // The group belongs to the language menu and is exclusive by Qt's default, so checking one
  // language item unchecks the one checked before.
  auto* languages = new QActionGroup(miLanguage);
  for (const TQKLanguageItem& language : kLanguageItems) {
    QAction* item = AddAction(miLanguage, language.Name, LanguageName(language.Code).c_str());
    // The code is copied into the lambda, so the click does not depend on the table entry's
    // storage.
    const std::string code = language.Code;
    // true: a click both checks the item and switches the program's language.
    connect(item, &QAction::triggered, this, [this, code] { ApplyLanguage(code, true); });
    item->setCheckable(true);
    languages->addAction(item);
    // language_items_ keeps kLanguageItems' order, so the index that CheckedLanguageItem returns
    // picks the matching item.
    language_items_.push_back(item);
  }
  miOptions =
      AddMenuItem(miEdit, "miOptions", GG_TEXT_NOOP("&Options..."), &TFrmMain::btnOptionsClick);

  QMenu* miHelp = AddMenu(this, mmMain, "miHelp", GG_TEXT_NOOP("&Help"));
  for (const TQKHelpLink& link : kHelpLinks) {
    // A table entry may name a separator to go just above its item.
    if (link.SeparatorAbove != nullptr) AddSeparator(miHelp, link.SeparatorAbove);
    QAction* item = AddAction(miHelp, link.Name, link.Caption);
    // The link is worked out from GlobalVars at click time, not at build time, so the click
    // follows GlobalVars as they are then.
    connect(item, &QAction::triggered, this, [&link] { OpenDocument(LinkOf(link, GlobalVars)); });
    // help_items_[i] belongs to kHelpLinks[i]; ShowHelpLinks depends on this pairing.
    help_items_.push_back(item);
  }
  // F1 opens the first help link. front() needs kHelpLinks to have at least one entry.
  help_items_.front()->setShortcut(QKeySequence(Qt::Key_F1));
  AddSeparator(miHelp, "N4");
  AddMenuItem(miHelp, "miAbout", GG_TEXT_NOOP("About..."), &TFrmMain::miAboutClick);
}

// A help item whose branding link is empty would do nothing: it is not shown.
void TFrmMain::ShowHelpLinks() {
  // Index i pairs each item with its table entry, because BuildMenu pushed them in table order.
  for (size_t i = 0; i < kHelpLinks.size(); ++i)
    help_items_[i]->setVisible(!LinkOf(kHelpLinks[i], GlobalVars).empty());
}

// OK writes the settings to the configuration file at once, so a session that ends without
// closing the program keeps them.
void TFrmMain::btnOptionsClick() {
  // Cancel, or any result other than Accepted, leaves the configuration file untouched.
  if (FrmOptions->ShowModal() == QDialog::Accepted) run_.SaveSettings();
}
void TFrmMain::miAboutClick() { FrmAbout->ShowModal(); }

// The item of `code` is checked, "English" for any code without an item of its own.
void TFrmMain::ApplyLanguage(const std::string& code, bool doSwitch) {
  // Checking through the exclusive group clears the previously checked language.
  language_items_[CheckedLanguageItem(code)]->setChecked(true);
  // With doSwitch false, only the check mark moves, and no language switch is started.
  if (doSwitch) SwitchProgramLanguage(code, config_, run_, *this);
}

void TFrmMain::UseLanguage(const std::string& code) { SwitchLanguage(code); }

void TFrmMain::RetranslateMainWindow() { Localize(true); }

// Re-applies what Localize does not translate: the drive texts, and the needs-administrator text
// rebuilt from the stored totals. Each dialog is checked for null because start-up may not have
// created it yet.
void TFrmMain::RetranslateTheRest() {
  RetranslateDrives();
  ShowNeedsAdministrator(needs_administrator_);
  if (FrmAbout != nullptr) FrmAbout->Localize(true);
  if (FrmOptions != nullptr) FrmOptions->Localize(true);
  if (FrmSelect != nullptr) FrmSelect->Localize(true);
  if (FrmDeleted != nullptr) FrmDeleted->Localize(true);
}
