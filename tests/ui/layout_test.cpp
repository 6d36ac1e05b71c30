// Every window in each of the six languages of the program, with the real catalogs: no
// label, button, group title or column header is cut off, and the size column shows its
// numbers whole.
#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QApplication>
#include <QTreeView>

#include "i18n/gnugettext.h"
#include "i18n/qt/gnugettext_qt.h"
#include "support/i18n_catalogs.h"
#include "support/sandbox.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_select.h"
#include "ui/row_view.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

QString NameOf(const QWidget* widget) {
  return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                        : widget->objectName();
}

// What of `window` is cut off, as "<object>: <text>".
// The column header of a list with columns (the found files', the summary's), or null.
QHeaderView* HeaderOf(QAbstractItemView* view) {
  if (auto* tree = qobject_cast<QTreeView*>(view)) return tree->header();
  if (auto* rows = qobject_cast<TQKRowView*>(view)) return rows->header();
  return nullptr;
}

QStringList Clipped(QWidget* window) {
  QStringList clipped;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisible() || widget->objectName().startsWith(QLatin1String("qt_"))) continue;
    QString text;
    int needed = 0;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text()))
        continue;
      text = label->text();
      needed = label->minimumSizeHint().width();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      if (button->text().isEmpty()) continue;
      text = button->text();
      needed = button->sizeHint().width();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      text = group->title();
      needed = group->minimumSizeHint().width();
    }
    if (needed > widget->width())
      clipped << QStringLiteral("%1: %2 (%3 of %4 px)")
                     .arg(NameOf(widget), text)
                     .arg(widget->width())
                     .arg(needed);
  }
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    QHeaderView* header = HeaderOf(view);
    if (header == nullptr || !view->isVisible()) continue;
    for (int section = 0; section < header->count(); ++section) {
      const QString caption = view->model()->headerData(section, Qt::Horizontal).toString();
      if (header->sectionSizeHint(section) > header->sectionSize(section))
        clipped << NameOf(view) + QStringLiteral(" header: ") + caption;
      // The paths are elided in the middle on purpose; every other column shows its cells.
      if (caption != TranslateQString("Name") &&
          view->sizeHintForColumn(section) > header->sectionSize(section))
        clipped << NameOf(view) + QStringLiteral(" cells: ") + caption;
    }
  }
  return clipped;
}

std::string Report(const QStringList& clipped) {
  return clipped.join(QStringLiteral("\n")).toStdString();
}

class Layouts : public testing::TestWithParam<const char*> {};

TEST_P(Layouts, NoTextOfAnyWindowIsCutOff) {
  const std::string code = InstallRealCatalog(GetParam());
  const std::string drive = MakeFixtureDrive("drive");
  auto config = MakeUiConfig(drive);
  TestWindows windows(*config);
  windows.main->ApplyLanguage(code, true);
  ASSERT_EQ(code, config->Settings.Language);

  windows.main->show();
  EXPECT_EQ("", Report(Clipped(windows.main))) << "main window";
  // The longest stages with their figures; the path beside them may be cut, as paths are.
  TQKRunView& view = *windows.main;
  for (const char* stage : {"Find Files:", "Delete Files:"}) {
    view.SetIdleControls(false);
    view.SetStatusLabel(TranslateText(stage));
    view.SetStatusValue(drive + "/a/rather/long/path/to/show/in/the/status/line.tmp");
    view.ShowProgress(
        TranslatePlural("%d of %d entry, %s of %s MB", "%d of %d entries, %s of %s MB", 2), 500);
    QApplication::processEvents();
    QStringList clipped = Clipped(windows.main);
    clipped.removeIf(
        [](const QString& line) { return line.startsWith(QLatin1String("pnlStatusValue")); });
    EXPECT_EQ("", Report(clipped)) << "main window, " << stage;
  }
  view.ShowProgress(std::string(), -1);
  view.SetIdleControls(true);
  ForEachTabbedDialogPage([](QDialog* dialog, int page) {
    EXPECT_EQ("", Report(Clipped(dialog))) << NameOf(dialog).toStdString() << " page " << page;
  });

  TQKFileList list(*config);
  list.Add(drive + "/Profiles/abc.default-release/cookies.sqlite", 70000, kKindFile,
           grFirefoxCookies);
  list.Add(drive + "/tmp/x", 123456789, kKindDirectory, grTemporaryDirectory);
  list.Add(drive + "/Profiles/abc.default-release/places.sqlite", 5000000, kKindFile,
           grFirefoxHistory);
  list.Items(list.Count() - 1).Action = acCleanInPlace;  // "history entries removed"
  for (int i = 0; i < list.Count(); ++i) list.Items(i).Ticked = list.Items(i).Deleted = true;
  // The review at the size it opens with, and enlarged: the paths fill the width of the list
  // and the summary takes a part of the height the window gains.
  std::string review, enlarged;
  int pathsBefore = 0, pathsAfter = 0, groupsBefore = 0, groupsAfter = 0;
  int columnsAfter = 0, viewportAfter = 0;
  WhenShown(FrmSelect, [&] {
    auto* files = Child<TQKRowView>(FrmSelect, "lvSelectFiles");
    auto* groups = Child<QWidget>(FrmSelect, "lvGroups");
    review = Report(Clipped(FrmSelect));
    pathsBefore = files->columnWidth(2);
    groupsBefore = groups->height();
    FrmSelect->resize(FrmSelect->width() + 300, FrmSelect->height() + 300);
    QApplication::processEvents();
    enlarged = Report(Clipped(FrmSelect));
    pathsAfter = files->columnWidth(2);
    for (int column = 0; column < files->model()->columnCount(); ++column)
      columnsAfter += files->columnWidth(column);
    viewportAfter = files->viewport()->width();
    groupsAfter = groups->height();
    FrmSelect->resize(FrmSelect->width() - 300, FrmSelect->height() - 300);
    FrmSelect->close();
  });
  FrmSelect->ShowFoundFiles(list, dmMoveToRecycleBin);
  EXPECT_EQ("", review) << "review";
  EXPECT_EQ("", enlarged) << "review, enlarged";
  EXPECT_GT(pathsAfter, pathsBefore + 100);
  EXPECT_EQ(viewportAfter, columnsAfter) << "the columns fill the enlarged list";
  EXPECT_GE(groupsAfter, groupsBefore + 50);
  std::string report;
  WhenShown(FrmDeleted, [&] {
    report = Report(Clipped(FrmDeleted));
    FrmDeleted->close();
  });
  FrmDeleted->ShowDeletedFiles(list, false, dmMoveToRecycleBin);
  EXPECT_EQ("", report) << "report";
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, Layouts, testing::ValuesIn(kProgramLanguages),
                         LanguageParamName);

}  // namespace
