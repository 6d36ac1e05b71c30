// Shared pieces of the window tests: the application object (offscreen), the helper
// services, test catalogs in place of the program's, sandboxed system folders, fixture
// drives, and ways to drive real widgets and modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "config/qk_config.h"
#include "support/search_fixtures.h"

class QAbstractItemView;
class QDialog;
class QHeaderView;
class TFrmMain;

namespace sweepline::test {

// The pseudo-translation every text gets in the test catalog of language "de": the English
// text in guillemets, so that a test can tell for each text whether it was translated.
std::string PseudoGerman(const std::string& english);

// The English texts of the test catalog: every text the windows show.
const std::vector<std::string>& CatalogTexts();

// Processes events until `done` holds or about a minute has passed; returns `done()`.
bool WaitUntil(const std::function<bool()>& done);

// Runs `action` once `dialog` is showing (modal dialogs run their own event loop, so the
// test acts from inside it). The action runs at most once.
void WhenShown(QWidget* dialog, std::function<void()> action);

// Accepts every message box that opens while it lives, keeping the text of the last one.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer();
  QString text;

 private:
  QTimer poll_;
};

// The child of `parent` named `name` (fails the test when there is none).
template <typename T>
T* Child(QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) ADD_FAILURE() << "no child named " << name;
  return child;
}

// The languages of the program's own catalogs (po/), and their names as test parameters.
inline constexpr const char* kProgramLanguages[] = {"nl", "fr", "de", "ja", "tr", "en"};
std::string LanguageParamName(const testing::TestParamInfo<const char*>& info);

// Installs the program's own catalog of `language` (from po/) under a code of its own
// ("de_ZZ"), so that none of the test catalogs stands in for it; returns that code.
std::string InstallRealCatalog(const std::string& language);

// A configuration whose file lies in the sandbox and whose only drive is `root`, ticked
// when `ticked`.
std::unique_ptr<TQKConfig> MakeUiConfig(const std::string& root, bool ticked = true);

// Settings that search the drives for "*.tmp" files alone, with no exceptions and no browser,
// and remove what they find.
void SearchTmpFilesOnly(TQKRecordConfig& settings);

// Writes a file of `size` bytes at `path` owned by an ordinary user (uid and gid 1000), as
// the file-mask sweep only collects files of ordinary users.
void WriteUserFile(const std::string& path, size_t size);

// The program's windows over `config`, made as start-up makes them (TFrmMain may be a test's
// own subclass), and freed with the globals cleared at the end of the scope.
class TestWindows {
 public:
  explicit TestWindows(TQKConfig& config, TFrmMain* main = nullptr);
  ~TestWindows();
  TFrmMain* main;
};

// The keyboard as a user has it: keys go to the focused control of the active window.
// The focused control as "<window>/<object> <class>" ("(nothing)"), for messages.
std::string FocusName();
// Presses `key` on the focused control (fails the test when no control has the focus).
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses the access key of `text`: Alt and the letter after its "&".
void PressAccessKey(const QString& text);
// Presses Tab until `target` has the focus; false when it does not get it.
bool TabTo(QWidget* target);
// Waits until `window` is the active window with the focus on one of its controls.
bool WaitActive(QWidget* window);

// Shows the options dialog and then the about box, brings each page of their tabs to the
// front in turn, calls `visit(dialog, page)` for each, and hides the dialog again.
void ForEachTabbedDialogPage(const std::function<void(QDialog* dialog, int page)>& visit);

// Clicks the check box of `row` (in `column`) of a list, as a user does.
void ClickCheckBox(QAbstractItemView* view, int row, int column = 0);
// Clicks `row` with the keyboard modifiers `modifiers` (to select rows as a user does).
void ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers = {});
// Clicks the header of `section`.
void ClickHeader(QHeaderView* header, int section);
// The display texts of `column` of a list, top to bottom.
QStringList ColumnTexts(QAbstractItemView* view, int column);

}  // namespace sweepline::test
