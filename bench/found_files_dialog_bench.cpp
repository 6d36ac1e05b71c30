// The found-files dialog with a very large run: the time from ShowFoundFiles to the painted
// dialog (filled and sorted by name) and the time of a header click's re-sort, with
// 1,000,000 records (or the count given as the first argument). Prints each time and its
// ratio to the 2-second budget. Runs on Qt's offscreen platform.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdio>

#include "found_files_bench_common.h"
#include "front/qk_helper.h"
#include "ui/qk_frm_select.h"

namespace {

void ClickHeader(QHeaderView* header, int section) {
  const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  Helper = std::make_unique<TQKHelper>();
  TBenchFoundList records(count);

  TFrmSelect dialog(nullptr);
  QElapsedTimer clock;
  auto* poll = new QTimer(&dialog);
  QObject::connect(poll, &QTimer::timeout, [&] {
    if (!dialog.isVisible()) return;
    poll->stop();
    QApplication::processEvents();  // the first paint
    PrintStepTime("open (fill, sort by name, show)", clock.nsecsElapsed() / 1e9);
    auto* header = dialog.findChild<QTreeView*>()->header();
    for (const auto& [section, name] :
         {std::pair{2, "click Name (descending)"}, std::pair{4, "click Size (KB)"},
          std::pair{3, "click Group"}}) {
      clock.restart();
      ClickHeader(header, section);
      QApplication::processEvents();
      PrintStepTime(name, clock.nsecsElapsed() / 1e9);
    }
    dialog.close();
  });
  poll->start(1);
  clock.start();
  dialog.ShowFoundFiles(records.List());
  return 0;
}
