// The found-files dialog with a very large run: the time from ShowFoundFiles to the painted
// dialog (filled and sorted by name) and the time of a header click's re-sort, with
// 1,000,000 records (or the count given as the first argument). Prints each time and its
// ratio to the 2-second budget. Then it scrolls the list, 100 pages down with the keyboard and
// 21 jumps of the scroll bar across the whole list, each step up to its repaint, and prints
// the longest step and the median, the pauses of the main thread a user would feel. Runs on
// Qt's offscreen platform.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "found_files_bench_common.h"
#include "front/qk_helper.h"
#include "ui/qk_frm_select.h"

namespace {

void ClickHeader(QHeaderView* header, int section) {
  const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Times `count` steps, each up to the view's repaint; prints the median and the longest.
void PrintScrollSteps(const char* what, QTreeView* view, int count,
                      const std::function<void(int)>& step) {
  std::vector<double> times;
  QElapsedTimer clock;
  for (int i = 0; i < count; ++i) {
    clock.restart();
    step(i);
    QApplication::processEvents();
    view->viewport()->repaint();
    times.push_back(clock.nsecsElapsed() / 1e9);
  }
  std::sort(times.begin(), times.end());
  std::printf("%-34s median %.4f s, longest %.4f s (%d steps)\n", what, times[times.size() / 2],
              times.back(), count);
}

void Scroll(QTreeView* view) {
  PrintScrollSteps("scroll: page down", view, 100,
                   [view](int) { QTest::keyClick(view, Qt::Key_PageDown); });
  QScrollBar* bar = view->verticalScrollBar();
  PrintScrollSteps("scroll: jump with the scroll bar", view, 21, [bar](int i) {
    bar->setValue(static_cast<int>(static_cast<int64_t>(bar->maximum()) * i / 20));
  });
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
    auto* view = dialog.findChild<QTreeView*>();
    auto* header = view->header();
    for (const auto& [section, name] :
         {std::pair{2, "click Name (descending)"}, std::pair{4, "click Size (KB)"},
          std::pair{3, "click Group"}}) {
      clock.restart();
      ClickHeader(header, section);
      QApplication::processEvents();
      PrintStepTime(name, clock.nsecsElapsed() / 1e9);
    }
    view->setFocus();
    Scroll(view);
    dialog.close();
  });
  poll->start(1);
  clock.start();
  dialog.ShowFoundFiles(records.List());
  return 0;
}
