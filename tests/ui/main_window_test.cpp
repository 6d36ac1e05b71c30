// The main window: its design texts, the controls by state, the drive list, and the language
// switch. The cleaning runs themselves are in main_window_run_test.cpp.
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/resources.h"
#include "system/globals.h"
#include "ui/picture_file.h"
#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_select.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// One text of a window, found by its object's name.
struct TextOf {
  // Chooses which global window `Find` searches through `WindowNamed`; any value other than
  // "FrmSelect" or "FrmDeleted" falls back to `FrmMain`.
  const char* window;  // "FrmMain", "FrmSelect", "FrmDeleted"
  // The `objectName` to look up; when it equals the window's own name, the window itself is the
  // object, so `Text` reads its window title.
  const char* object;
  // Expected UTF-8 text; the language test also feeds it to `PseudoGerman` to get the German
  // expectation.
  const char* english;
  // Pulls the text out of the found object: `Text` for ordinary widgets and actions, or a `Column`
  // reader for a list view's header.
  std::function<QString(QObject*)> read;
};

// The casts run from most to least specific. Buttons, labels, menus and group boxes are all
// QWidgets, so testing QWidget first would make them report their window title instead. QAction is
// not a QWidget and needs its own branch. An object of any other type gives an empty string, so
// its comparison fails rather than crashing.
QString Text(QObject* o) {
  if (auto* button = qobject_cast<QPushButton*>(o)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(o)) return label->text();
  if (auto* action = qobject_cast<QAction*>(o)) return action->text();
  if (auto* menu = qobject_cast<QMenu*>(o)) return menu->title();
  if (auto* group = qobject_cast<QGroupBox*>(o)) return group->title();
  if (auto* widget = qobject_cast<QWidget*>(o)) return widget->windowTitle();
  return QString();
}

// Returns a reader for one horizontal header section. The cast result is used unchecked, so a
// table row using `Column` must name an item view.
std::function<QString(QObject*)> Column(int section) {
  return [section](QObject* o) {
    const QAbstractItemModel* model = qobject_cast<QAbstractItemView*>(o)->model();
    return model->headerData(section, Qt::Horizontal).toString();
  };
}

// Built once on first call, as a function-local static, and shared by both text tests.
// `lvSelectFiles` has header sections 0 to 4 with "Delete" first. `lvDeletedFiles` has sections 0
// to 3 and no "Delete" column. "&&" is Qt's escape for a literal ampersand in a button or menu
// text.
const std::vector<TextOf>& DesignTexts() {
  static const std::vector<TextOf> texts = {
      {"FrmMain", "FrmMain", "Sweepline", Text},
      {"FrmMain", "gbRunCleaner", "Run Sweepline", Text},
      {"FrmMain", "btnRun", "&Run", Text},
      {"FrmMain", "bbtnCancel", "&Cancel", Text},
      {"FrmMain", "btnOptions", "&Options", Text},
      {"FrmMain", "bbtnClose", "&Close", Text},
      {"FrmMain", "miFiles", "&File", Text},
      {"FrmMain", "miRun", "&Run", Text},
      {"FrmMain", "miCancel", "&Cancel", Text},
      {"FrmMain", "miExit", "E&xit", Text},
      {"FrmMain", "miEdit", "&Edit", Text},
      {"FrmMain", "miLanguage", "&Language", Text},
      {"FrmMain", "miDutch", "Nederlands", Text},
      {"FrmMain", "miEnglish", "English", Text},
      {"FrmMain", "miFrench", "Fran\u00e7ais", Text},
      {"FrmMain", "miGerman", "Deutsch", Text},
      {"FrmMain", "miJapanese", "\u65e5\u672c\u8a9e", Text},
      {"FrmMain", "miTurkish", "T\u00fcrk\u00e7e", Text},
      {"FrmMain", "miOptions", "&Options...", Text},
      {"FrmMain", "miHelp", "&Help", Text},
      {"FrmMain", "miHomepage", "Help Content", Text},
      {"FrmMain", "HowTosTutorialVideos1", "How Tos && Tutorial Videos...", Text},
      {"FrmMain", "HomePage1", "Home Page...", Text},
      {"FrmMain", "MoreFreeTools1", "More Free Tools...", Text},
      {"FrmMain", "CheckforUpdates1", "Check for Updates...", Text},
      {"FrmMain", "ContactTechnicalSupport1", "Contact Technical Support...", Text},
      {"FrmMain", "miAbout", "About...", Text},
      {"FrmSelect", "FrmSelect", "Found files", Text},
      {"FrmSelect", "lblTickedFiles",
       "Ticked files will be deleted. Ticked directories will be only deleted, if there are "
       "empty.",
       Text},
      {"FrmSelect", "lblTickedFilesSize", "Size of ticked files:", Text},
      {"FrmSelect", "btnEnableAll", "&Enable all", Text},
      {"FrmSelect", "btnDisableAll", "&Disable all", Text},
      {"FrmSelect", "btnNext", "&Next", Text},
      {"FrmSelect", "btnCancel", "&Cancel", Text},
      {"FrmSelect", "lblGroupFilter", "Show &group:", Text},
      {"FrmSelect", "lblNameFilter", "&Filter by name:", Text},
      {"FrmSelect", "piProperties", "Properties", Text},
      {"FrmSelect", "lvSelectFiles", "Delete", Column(0)},
      {"FrmSelect", "lvSelectFiles", "Type", Column(1)},
      {"FrmSelect", "lvSelectFiles", "Name", Column(2)},
      {"FrmSelect", "lvSelectFiles", "Group", Column(3)},
      {"FrmSelect", "lvSelectFiles", "Size (KB)", Column(4)},
      {"FrmDeleted", "FrmDeleted", "Deleted files", Text},
      {"FrmDeleted", "lblDeletedFilesSize", "Size of deleted files:", Text},
      {"FrmDeleted", "bbtnClose", "&Close", Text},
      {"FrmDeleted", "lvDeletedFiles", "Type", Column(0)},
      {"FrmDeleted", "lvDeletedFiles", "Name", Column(1)},
      {"FrmDeleted", "lvDeletedFiles", "Group", Column(2)},
      {"FrmDeleted", "lvDeletedFiles", "Size (KB)", Column(3)},
  };
  return texts;
}

// Returns one of the global window pointers, which `TestWindows` must have created before `Find`
// is called.
QObject* WindowNamed(const char* name) {
  if (qstrcmp(name, "FrmSelect") == 0) return FrmSelect;
  if (qstrcmp(name, "FrmDeleted") == 0) return FrmDeleted;
  return FrmMain;
}

// Example: {"FrmMain", "FrmMain"} matches the window itself and reads the title "Sweepline", while
// {"FrmMain", "btnRun"} is searched among its children by name.
QObject* Find(const TextOf& text) {
  QObject* window = WindowNamed(text.window);
  if (window->objectName() == QLatin1String(text.object)) return window;
  return Child<QObject>(window, text.object);
}

// Language items: each names its language in that language, whatever the menu's language.
bool NeverTranslated(const char* object) {
  // `qstrcmp` compares contents, so a caller's pointer does not have to be the same literal as the
  // table's.
  for (const char* name :
       {"miGerman", "miEnglish", "miJapanese", "miDutch", "miTurkish", "miFrench"})
    if (qstrcmp(name, object) == 0) return true;
  return false;
}

class MainWindow : public testing::Test {
 protected:
  // Each test gets a fresh configuration holding one fixture drive, so tests cannot see each
  // other's ticks or language.
  void SetUp() override { config_ = MakeUiConfig(MakeFixtureDrive("drive"), false); }
  std::unique_ptr<TQKConfig> config_;
};

// Checks every design text in English against the table, then a few properties that have no text:
// the help shortcut, the separator, the hidden cancel button and the empty status label.
TEST_F(MainWindow, DesignTextsAndNames) {
  TestWindows windows(*config_);
  for (const TextOf& text : DesignTexts()) {
    // The trace reads like "FrmMain.btnRun &Run", so a failing row names its window, object and
    // expected text.
    SCOPED_TRACE(std::string(text.window) + "." + text.object + " " + text.english);
    QObject* object = Find(text);
    // ASSERT rather than EXPECT, because `read` would dereference a null object.
    ASSERT_NE(nullptr, object);
    // `fromUtf8` is needed because the table holds UTF-8 literals such as the escaped language
    // names.
    EXPECT_EQ(QString::fromUtf8(text.english), text.read(object));
  }
  EXPECT_EQ(QKeySequence(Qt::Key_F1), Child<QAction>(windows.main, "miHomepage")->shortcut());
  EXPECT_TRUE(Child<QAction>(windows.main, "N1")->isSeparator());
  // `isVisibleTo(windows.main)` judges visibility relative to the main window, so it works
  // although that window was never shown.
  EXPECT_FALSE(Child<QPushButton>(windows.main, "bbtnCancel")->isVisibleTo(windows.main));
  EXPECT_EQ(QStringLiteral(" "), Child<QLabel>(windows.main, "pnlStatusLabel")->text());
}

TEST_F(MainWindow, LanguageSwitchAndBackRetranslatesEveryText) {
  TestWindows windows(*config_);
  windows.main->show();
  auto* drives = Child<QListWidget>(windows.main, "lvDrives");
  // The drive item's English text is captured here so the switch back to English can be compared
  // against it.
  const QString englishDrive = drives->item(0)->text();
  // Triggering the menu item must store the language code in the settings and check the item.
  Child<QAction>(windows.main, "miGerman")->trigger();
  EXPECT_EQ("de", config_->Settings.Language);
  EXPECT_TRUE(Child<QAction>(windows.main, "miGerman")->isChecked());
  // The drive names are built at run time, and follow too.
  EXPECT_TRUE(drives->item(0)->text().startsWith(QStringLiteral("\u00ab")))
      << drives->item(0)->text().toStdString();
  // Language items keep their own text. Every other text must equal `PseudoGerman` applied to its
  // English form.
  for (const TextOf& text : DesignTexts()) {
    SCOPED_TRACE(std::string(text.window) + "." + text.object + " " + text.english);
    const std::string expected =
        NeverTranslated(text.object) ? text.english : PseudoGerman(text.english);
    EXPECT_EQ(QString::fromStdString(expected), text.read(Find(text)));
  }
  // Qt's own texts (standard buttons) follow through Qt's translations.
  EXPECT_EQ(QStringLiteral("Abbrechen"), QCoreApplication::translate("QPlatformTheme", "Cancel"));
  // Switching back must restore every design text exactly, not only the ones that changed.
  Child<QAction>(windows.main, "miEnglish")->trigger();
  EXPECT_EQ("en", config_->Settings.Language);
  for (const TextOf& text : DesignTexts()) {
    SCOPED_TRACE(std::string(text.window) + "." + text.object + " " + text.english);
    EXPECT_EQ(QString::fromUtf8(text.english), text.read(Find(text)));
  }
  // The run-time drive text has to return to the captured English form too.
  EXPECT_EQ(englishDrive, drives->item(0)->text());
  // The Qt translator is removed as well, so the standard "Cancel" is English again.
  EXPECT_EQ(QStringLiteral("Cancel"), QCoreApplication::translate("QPlatformTheme", "Cancel"));
}

// On a dark palette the logo's light halo would be a grey disc: the window shows the dark
// variant of the artwork, which the build renders next to the program.
TEST_F(MainWindow, DarkPaletteGetsTheDarkLogo) {
  // `PaletteVariant` chooses an image by the palette's window colour. Dark grey 0x2b2b2b gets the
  // "-dark" file; light grey 0xefefef gets the original path unchanged.
  const QString logo = QString::fromStdString(ResourcePath("logo.png"));
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  const QString chosen = PaletteVariant(logo, dark);
  EXPECT_TRUE(chosen.endsWith(QStringLiteral("/logo-dark.png"))) << chosen.toStdString();
  EXPECT_FALSE(QPixmap(chosen).isNull());
  // The images must differ, so the dark variant is not just a copy of the light one.
  EXPECT_NE(QPixmap(logo).toImage(), QPixmap(chosen).toImage());
  QPalette light;
  light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
  EXPECT_EQ(logo, PaletteVariant(logo, light));
}

// The build's branding file gives no link for "More Free Tools" and "Check for Updates":
// those items would do nothing and are not shown. The help items open the source tree's
// documents.
TEST_F(MainWindow, HelpItemsWithoutALinkAreHidden) {
  TestWindows windows(*config_);
  windows.main->show();
  const struct {
    const char* name;
    bool shown;
  } rows[] = {{"miHomepage", true},       {"HowTosTutorialVideos1", true},
              {"HomePage1", true},        {"MoreFreeTools1", false},
              {"CheckforUpdates1", false}, {"ContactTechnicalSupport1", true}};
  // `isVisible` on a QAction reports the action's own visible flag, which is the flag the window
  // sets for items without a link.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.shown, Child<QAction>(windows.main, row.name)->isVisible());
  }
  const std::string& help = GlobalVars.HelpContectLink;
  ASSERT_EQ(0u, help.rfind("file:///", 0)) << help;
  EXPECT_TRUE(Exists(help.substr(7))) << help;
}

// Garbage written as the Turkish catalog must produce a message box naming the file, while the
// texts stay English.
TEST_F(MainWindow, CatalogThatIsNotValidIsReportedAndTextsStayEnglish) {
  const std::string catalog = ResourcePath("locale") + "/tr/LC_MESSAGES/default.mo";
  WriteFile(catalog, "this is not a catalog");
  TestWindows windows(*config_);
  // Records the text of the message box that opens, so the test can read it afterwards.
  MessageBoxAnswerer boxes;
  Child<QAction>(windows.main, "miTurkish")->trigger();
  EXPECT_EQ(QString::fromStdString("This file is not a valid GNU gettext mo file: " + catalog),
            boxes.text);
  EXPECT_EQ(QStringLiteral("&Run"), Child<QPushButton>(windows.main, "btnRun")->text());
  // Ends the test with English selected again.
  Child<QAction>(windows.main, "miEnglish")->trigger();
}

// Languages with no menu item ("es_ES", "C") check English. "fr_FR" and "ja_JP" are matched by
// their language part.
TEST_F(MainWindow, LanguageMenuChecksTheConfiguredLanguage) {
  const struct {
    const char* language;
    const char* checked;
  } rows[] = {{"fr_FR", "miFrench"},
              {"de", "miGerman"},
              {"es_ES", "miEnglish"},
              {"C", "miEnglish"},
              {"ja_JP", "miJapanese"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    config_->Settings.Language = row.language;
    // New windows are made per row, because the menu check is taken from the configuration when
    // the windows are built.
    TestWindows windows(*config_);
    EXPECT_TRUE(Child<QAction>(windows.main, row.checked)->isChecked());
  }
}

// With no drives the list is empty and Run is disabled. Triggering the disabled action and
// clicking the disabled button must do nothing, so the status label stays " ".
TEST_F(MainWindow, RunIsRefusedWithoutDrives) {
  config_->Settings.Drives.Entries.clear();
  TestWindows windows(*config_);
  windows.main->show();
  EXPECT_EQ(0, Child<QListWidget>(windows.main, "lvDrives")->count());
  EXPECT_FALSE(Child<QPushButton>(windows.main, "btnRun")->isEnabled());
  EXPECT_FALSE(Child<QAction>(windows.main, "miRun")->isEnabled());
  Child<QAction>(windows.main, "miRun")->trigger();
  QTest::mouseClick(Child<QPushButton>(windows.main, "btnRun"), Qt::LeftButton);
  EXPECT_EQ(QStringLiteral(" "), Child<QLabel>(windows.main, "pnlStatusLabel")->text());
}

TEST_F(MainWindow, TickingADriveEnablesRunAndChangesTheSettings) {
  TestWindows windows(*config_);
  windows.main->show();
  auto* drives = Child<QListWidget>(windows.main, "lvDrives");
  ASSERT_EQ(1, drives->count());
  EXPECT_EQ(Qt::Unchecked, drives->item(0)->checkState());
  EXPECT_FALSE(Child<QPushButton>(windows.main, "btnRun")->isEnabled());
  // `ClickCheckBox` toggles row 0. The first click stores 1 and enables both Run controls; the
  // second click stores 0 and disables Run again.
  ClickCheckBox(drives, 0);
  EXPECT_EQ(1, config_->Settings.Drives.Entries[0].Ticked);
  EXPECT_TRUE(Child<QPushButton>(windows.main, "btnRun")->isEnabled());
  EXPECT_TRUE(Child<QAction>(windows.main, "miRun")->isEnabled());
  ClickCheckBox(drives, 0);
  EXPECT_EQ(0, config_->Settings.Drives.Entries[0].Ticked);
  EXPECT_FALSE(Child<QPushButton>(windows.main, "btnRun")->isEnabled());
}

TEST_F(MainWindow, ClosingSavesTheConfiguration) {
  {
    TestWindows windows(*config_);
    windows.main->show();
    ClickCheckBox(Child<QListWidget>(windows.main, "lvDrives"), 0);
    // `close` returning true means the window accepted the close, which is where the configuration
    // is written.
    EXPECT_TRUE(windows.main->close());
  }
  // The windows were destroyed at the end of the block, so the file must already exist.
  ASSERT_TRUE(Exists(config_->FileName));
  TQKConfig reloaded(config_->FileName);
  // Seeds one drive entry, with the same letter and a tick of 0, before `Load`. A `Ticked` of 1
  // can then only have come from the file.
  reloaded.Settings.Drives.Entries = {TQKDriveEntry{0, config_->Settings.Drives.Entries[0].Letter}};
  reloaded.Load();
  EXPECT_EQ(1, reloaded.Settings.Drives.Entries[0].Ticked);
}

TEST_F(MainWindow, WindowCannotBeMadeSmallerThanItsLimit) {
  TestWindows windows(*config_);
  EXPECT_EQ(QSize(222, 276), windows.main->minimumSize());
  windows.main->show();
  windows.main->resize(500, 350);
  QApplication::processEvents();
  auto* label = Child<QLabel>(windows.main, "pnlStatusLabel");
  auto* value = Child<QLabel>(windows.main, "pnlStatusValue");
  const QWidget* client = windows.main->centralWidget();
  // `QRect::bottom()` is top + height - 1, hence the + 1 in these edge checks.
  EXPECT_EQ(client->height(), label->geometry().bottom() + 1);  // at the bottom
  EXPECT_EQ(label->geometry().right() + 1, value->x());         // right of the label
  EXPECT_EQ(client->width(), value->geometry().right() + 1);    // to the right edge
  // The status label keeps a fixed width of 84 pixels whatever the window's width.
  EXPECT_EQ(84, label->width());
  EXPECT_EQ(QSize(600, 300), FrmSelect->minimumSize());
  EXPECT_EQ(QSize(600, 300), FrmDeleted->minimumSize());
}

// Started as root with a temporary folder that is a link, the window says so when it opens.
TEST_F(MainWindow, SaysWhichVariableOfItsEnvironmentItIgnored) {
  const std::string base = MakeFixtureDir("ignored-tmpdir");
  // The ".keep" file makes sure the "real" folder exists as the link's target.
  WriteFile(base + "/real/.keep", "");
  ASSERT_EQ(0, symlink((base + "/real").c_str(), (base + "/link").c_str()));
  // Points TMPDIR at the link for as long as `tmpdir` lives, which covers the window's creation
  // and showing.
  ScopedEnv tmpdir("TMPDIR", base + "/link");
  TestWindows windows(*config_);
  windows.main->show();
  QApplication::processEvents();
  // The status value carries a leading space, like the empty status label's " ".
  EXPECT_EQ(QStringLiteral(" As root, TMPDIR is not used: it is a link or lies behind one"),
            Child<QLabel>(windows.main, "pnlStatusValue")->text());
}

}  // namespace
