/*
 * Sets up one sandboxed, offscreen Qt process for the window tests and supplies the helpers those
 * tests use to drive it. A gtest global environment, registered during static initialisation,
 * forces the C locale and hides the shadowed system folders behind fixture folders. It also mounts
 * a compiled "de" catalog of pseudo-translations over the program's locale folder, and only after
 * that creates the QApplication, the default instance and the helper; teardown frees them in
 * reverse. The helpers wait on events, answer modal dialogs from timers, press keys on the focused
 * control and click into item views where the style places things.
 */
#include "ui/ui_fixture.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "front/qk_helper.h"
#include "i18n/gnugettext.h"
#include "platform/resources.h"
#include "support/i18n_catalogs.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "ui/options_fixture.h"
#include "ui/qk_frm_about.h"
#include "ui/qk_frm_options.h"
#include "ui/startup.h"

namespace sweepline::test {
namespace {

// Mounts a fresh fixture folder over `target`, so that nothing a run does there reaches the
// machine's own folder. Skipped when the machine has no such folder.
void HideSystemFolder(const std::string& target) {
  struct stat info {};
  // A missing path makes stat fail. An existing path that is not a directory is left alone too,
  // since a folder can only be bind-mounted over a directory.
  if (stat(target.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  const std::string fixture = MakeFixtureDir("system-folder");
  // Failing to hide a folder aborts the whole run, so no test can go on touching the machine's own
  // folder.
  if (mount(fixture.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    std::fprintf(stderr, "ui tests: cannot hide %s\n", target.c_str());
    std::abort();
  }
}

// The test catalogs take the place of the program's (in this process's mount namespace).
void InstallTestCatalogs() {
  const std::string folder = MakeFixtureDir("locale");
  PoEntries entries;
  // Each text is paired with its pseudo-translation, so the "de" catalog translates every text the
  // windows show and no other.
  for (const std::string& text : CatalogTexts()) entries.push_back({text, PseudoGerman(text)});
  CompileCatalog(folder, "de", PoText(entries));
  const std::string target = ResourcePath("locale");
  mkdir(target.c_str(), 0755);  // the build may not have made the program's catalogs yet
  // After this mount the program finds the test catalogs through its usual resource path. Aborting
  // on failure keeps the tests from silently running against the program's real translations.
  if (mount(folder.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    std::fprintf(stderr, "ui tests: cannot mount the test catalogs on %s\n", target.c_str());
    std::abort();
  }
}

// `texts` and, once each, the texts of the options dialog and the about box.
std::vector<std::string> WithDialogTexts(std::vector<std::string> texts) {
  // The linear search keeps each dialog text once even when the main list already holds it. Texts
  // are appended after the caller's, whose order is kept.
  for (const std::string& text : DialogCatalogTexts())
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
  return texts;
}

// gtest runs SetUp once before the first test and TearDown after the last one.
class UiEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // These variables must be set before the QApplication exists, because Qt reads QT_QPA_PLATFORM
    // when it is built. Removing LANGUAGE, LC_ALL and LC_MESSAGES leaves LANG=C as the only locale
    // setting, so the program starts untranslated whatever the machine uses.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LANG", "C", 1);
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // The folders are hidden and the catalogs installed before anything that could read them is
    // created.
    for (const char* folder : sweepline::test::kShadowedFolders) HideSystemFolder(folder);
    InstallTestCatalogs();
    // argc_ and argv_ are members because QApplication needs them to stay valid for its whole
    // lifetime.
    app_ = std::make_unique<QApplication>(argc_, argv_);
    // Tests open and close windows many times; without this, closing the last window would make
    // the application quit.
    app_->setQuitOnLastWindowClosed(false);
    app_->setApplicationName(QStringLiteral("Sweepline"));
    DefaultInstance();
    Helper = std::make_unique<TQKHelper>();
  }
  void TearDown() override {
    // Objects are freed in the reverse order of their creation, so the helper goes before the
    // application.
    Helper.reset();
    app_.reset();
  }

 private:
  int argc_ = 1;
  // This is nine chars: the eight letters of "ui_tests" plus the terminating null.
  char name_[9] = "ui_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// Registration runs during static initialisation, before main reaches RUN_ALL_TESTS, and gtest
// takes ownership of the new object.
const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

std::string PseudoGerman(const std::string& english) {
  return "\u00ab" + english + "\u00bb";
}

const std::vector<std::string>& CatalogTexts() {
  // The list is built on the first call and the same reference is returned after that. Access-key
  // markers stay in the texts because the windows look the texts up with them, and "&&" is a
  // literal ampersand.
  static const std::vector<std::string> texts = WithDialogTexts({
      // main window
      "Sweepline", "Run Sweepline", "&Run", "&Cancel", "&Options", "&Close", "&File", "File",
      "E&xit", "&Edit", "Edit", "&Language", "Dutch", "English", "French", "German", "Japanese",
      "Turkish", "&Options...", "&Help", "Help", "Help Content", "How Tos && Tutorial Videos...", "Home Page...",
      "More Free Tools...", "Check for Updates...", "Contact Technical Support...", "About...",
      "Find Files:", "Delete Files:", "Finished", "Canceled",
      "Running as administrator: system folders of all users are cleaned",
      "Clean as &administrator…", "Clean as administrator",
      // found-files dialog
      "Found files",
      "Ticked files will be deleted. Ticked directories will be only deleted, if there are "
      "empty.",
      "Delete", "Type", "Name", "Group", "Size (KB)", "Size of ticked files:", "&Enable all",
      "&Disable all", "&Next", "Next", "Show &group:", "&Filter by name:", "Properties", "MB",
      // deleted-files dialog
      "Deleted files", "Size of deleted files:", "Following files have been already deleted.",
      "Following files have been successfully deleted.", "Not deleted:", "in use", "permission denied",
      "not empty: holds entries that were not taken", "no safe trash on this drive",
      "%s is a link", "… and %s more",
      // kinds and groups
      "Directory", "Local disk", "Removable disk", "Network drive", "Search masks", "Cookies", "Cache", "History", "Temporary directory",
      "Recently used documents", "Trash", "Old Update files", "System logs"});
  return texts;
}

bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  // done is checked before any events are processed, so a condition that already holds returns
  // true at once. The time limit is checked only between rounds, so a wait can overrun by one
  // round.
  while (!done()) {
    if (clock.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Each round handles events for at most 20 ms, then sleeps 1 ms so the loop does not spin on
    // the CPU when nothing is pending.
    QThread::msleep(1);
  }
  return true;
}

void WhenShown(QWidget* dialog, std::function<void()> action) {
  auto* poll = new QTimer(dialog);  // goes with the dialog if it is never shown
  // Polling is needed because a modal dialog's show call does not return until the dialog closes.
  // The timer keeps firing inside the dialog's own event loop.
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout,
                   [poll, target = QPointer<QWidget>(dialog), action = std::move(action)] {
                     // The QPointer turns null once the dialog is destroyed, and a hidden dialog
                     // just waits for the next tick.
                     if (!target || !target->isVisible()) return;
                     // The timer is stopped before the action runs, so a nested event loop inside
                     // the action cannot deliver a second timeout. deleteLater is used because the
                     // timer is still inside its own signal.
                     poll->stop();
                     poll->deleteLater();
                     action();
                   });
  poll->start();
}

MessageBoxAnswerer::MessageBoxAnswerer() {
  // Every 5 ms this accepts whichever QMessageBox is the active modal widget; the cast skips other
  // modal widgets. Each box overwrites text, and the polling ends with the member timer when the
  // answerer is destroyed.
  QObject::connect(&poll_, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      text = box->text();
      box->accept();
    }
  });
  poll_.start(5);
}

std::string LanguageParamName(const testing::TestParamInfo<const char*>& info) {
  // gtest parameter names allow only letters, digits and underscores, which the short language
  // codes meet.
  return info.param;
}

std::string InstallRealCatalog(const std::string& language) {
  const std::string code = language + "_ZZ";
  // This is the gettext layout, for example <catalog folder>/de_ZZ/LC_MESSAGES/default.mo for
  // "de".
  const std::string folder = DefaultInstance().CatalogFolder() + "/" + code + "/LC_MESSAGES";
  MakeDirs(folder);
  // The .po file comes from the po folder next to the test sources. A msgfmt failure is only a
  // non-fatal failure, and the code is still returned.
  EXPECT_EQ(0, RunProgram({"msgfmt", "-o", folder + "/default.mo",
                           std::string(QT_TESTCASE_SOURCEDIR) + "/../po/" + language + ".po"}));
  return code;
}

std::unique_ptr<TQKConfig> MakeUiConfig(const std::string& root, bool ticked) {
  auto config = std::make_unique<TQKConfig>(MakeFixtureDir("config") + "/system.dat");
  // The drive list is replaced, not appended to, and the flag is 1 when ticked and 0 otherwise.
  config->Settings.Drives.Entries = {TQKDriveEntry{static_cast<TQKFlag>(ticked ? 1 : 0), root}};
  config->Settings.Language = "en";
  return config;
}

void SearchTmpFilesOnly(TQKRecordConfig& settings) {
  settings.FileSearchMasks = {"*.tmp"};
  settings.Exceptions = {};
  settings.DeleteFiles.Mode = dmRemove;
  // Browsers and AdditionalOptions are emptied first, then only FileSearchMasks is switched on, so
  // no other search group stays enabled.
  settings.Browsers = {};
  settings.Browsers.Options = {};
  settings.AdditionalOptions = {};
  settings.AdditionalOptions.FileSearchMasks = 1;
}

void WriteUserFile(const std::string& path, size_t size) {
  WriteFile(path, std::string(size, 'x'));
  // An ASSERT in a void helper returns only from this helper, so callers must check
  // HasFatalFailure if they need to stop.
  ASSERT_EQ(0, lchown(path.c_str(), 1000, 1000)) << path;
}

TestWindows::TestWindows(TQKConfig& config, TFrmMain* own)
    : main(own == nullptr ? CreateWindows(config, false) : CreateDialogs(own, config)) {}

TestWindows::~TestWindows() { FreeWindows(); }

std::string FocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "(nothing)";
  // For example, a focused QPushButton named btnRun in a window named FrmMain reads
  // "FrmMain/btnRun QPushButton".
  return (focus->window()->objectName() + QLatin1Char('/') + focus->objectName() +
          QLatin1Char(' ') + QLatin1String(focus->metaObject()->className()))
      .toStdString();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(nullptr, focus) << "no control has the keyboard focus";
  // keyClick sends the press and release straight to the focused widget.
  QTest::keyClick(focus, key, modifiers);
}

void PressAccessKey(const QString& text) {
  // For example, "&Run" gives Alt+R. A "&&" is a literal ampersand, not a marker, and only the
  // first key of the sequence is pressed.
  const QKeySequence access = QKeySequence::mnemonic(text);
  ASSERT_FALSE(access.isEmpty()) << text.toStdString() << " has no access key";
  Press(access[0].key(), access[0].keyboardModifiers());
}

bool TabTo(QWidget* target) {
  // The 40 presses bound the loop when target is not in the tab chain, where the focus would
  // otherwise cycle forever.
  constexpr int kMostControls = 40;
  for (int i = 0; i < kMostControls && QApplication::focusWidget() != target; ++i) {
    Press(Qt::Key_Tab);
    // Press's ASSERT returns only from Press, so the fatal failure is checked here to stop
    // tabbing.
    if (testing::Test::HasFatalFailure()) return false;
  }
  return QApplication::focusWidget() == target;
}

bool WaitActive(QWidget* window) {
  return WaitUntil([window] {
    QWidget* focus = QApplication::focusWidget();
    // The focused control must also belong to window, because Press sends keys to the focus
    // widget, not to the active window.
    return QApplication::activeWindow() == window && focus != nullptr &&
           focus->window() == window;
  });
}

void ForEachTabbedDialogPage(const std::function<void(QDialog* dialog, int page)>& visit) {
  for (QDialog* dialog : {static_cast<QDialog*>(FrmOptions), static_cast<QDialog*>(FrmAbout)}) {
    // The dialogs are shown without a modal loop, so visit runs in the test's own flow.
    dialog->show();
    // A dialog without a tab widget gets no visit. Pages are numbered from 0 within each tab
    // widget.
    for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
      for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        visit(dialog, page);
      }
    }
    dialog->hide();
  }
}

void ClickCheckBox(QAbstractItemView* view, int row, int column) {
  const QModelIndex index = view->model()->index(row, column);
  // scrollTo comes first because visualRect lies on the viewport only for a visible row.
  view->scrollTo(index);
  // The click must land on the check indicator for the view to toggle the check. Its rectangle is
  // asked from the style with an option built from the view, because the indicator's place depends
  // on the style.
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.rect = view->visualRect(index);
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box =
      view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

void ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers) {
  // The click lands in the middle of the row's last column, away from column 0 where ClickCheckBox
  // aims by default.
  const QModelIndex index = view->model()->index(row, view->model()->columnCount() - 1);
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

void ClickHeader(QHeaderView* header, int section) {
  // For example, a section at viewport x 120 that is 80 wide is clicked at x 160, halfway down the
  // header.
  const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

QStringList ColumnTexts(QAbstractItemView* view, int column) {
  QStringList texts;
  const QAbstractItemModel* model = view->model();
  // Rows are read from the view's model, so rows scrolled out of sight are included too.
  for (int row = 0; row < model->rowCount(); ++row)
    texts << model->data(model->index(row, column)).toString();
  return texts;
}

}  // namespace sweepline::test
