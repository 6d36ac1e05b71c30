// The found-files dialog with a very large run: the time from ShowFoundFiles to the painted
// dialog and to the rows sorted by name, and the time of a header click's re-sort, with
// 1,000,000 records (or the count given as the first argument). Prints each time and its
// ratio to the 2-second budget. Then it filters the rows by a text and clears the filter,
// ticks one row with Space, all rows with "Enable all"
// and none with "Disable all", and scrolls the list, 100 pages down with the keyboard and 21
// jumps of the scroll bar across the whole list, each step up to its repaint (it prints the
// longest step and the median). Beside every step it prints the longest pause of the main
// thread: a timer on it fires every 5 ms, and the longest gap between two of its firings is
// what a user would feel as a frozen window. Runs on Qt's offscreen platform.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "found_files_bench_common.h"
#include "front/qk_helper.h"
#include "platform/freed_memory.h"
#include "ui/file_list_model.h"
#include "ui/qk_frm_select.h"
#include "ui/row_view.h"

namespace {

// The longest gap between two firings of a 5 ms timer on the main thread since Restart.
class Heartbeat {
 public:
  Heartbeat() {
    timer_.setInterval(5);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Beat(); });
    timer_.start();
    Restart();
  }
  void Restart() {
    longest_ = 0;
    clock_.restart();
  }
  // The longest gap, counting the one still open.
  double LongestSeconds() const { return std::max(longest_, clock_.nsecsElapsed()) / 1e9; }

 private:
  void Beat() {
    longest_ = std::max(longest_, clock_.nsecsElapsed());
    clock_.restart();
  }

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 longest_ = 0;
};

// Counts the orders the rows were given (at once, or once the worker thread is done).
class SortCounter {
 public:
  explicit SortCounter(TQKFileListModel* rows) : rows_(rows) {
    QObject::connect(rows, &TQKFileListModel::Sorted, [this] { ++count_; });
  }
  int Count() const { return count_; }
  // Runs the event loop (idle while nothing comes) until more than `count` orders were
  // applied.
  void WaitBeyond(int count) const {
    QEventLoop loop;
    QObject::connect(rows_, &TQKFileListModel::Sorted, &loop, [&] {
      if (count_ > count) loop.quit();
    });
    if (count_ <= count) loop.exec();
  }

 private:
  TQKFileListModel* rows_;
  int count_ = 0;
};

// The view painted with the rows it has now (laid out again where they changed).
void Repaint(TQKRowView* view) {
  QApplication::processEvents();
  view->viewport()->repaint();
}

void PrintPause(const Heartbeat& heartbeat) {
  std::printf("%-34s %8.3f s\n", "  longest main-thread pause", heartbeat.LongestSeconds());
}

// Times `step` with the events it leaves (a repaint, queued work) up to the idle loop.
void TimeStep(Heartbeat& heartbeat, const char* what, const std::function<void()>& step) {
  QElapsedTimer clock;
  heartbeat.Restart();
  clock.start();
  step();
  QApplication::processEvents();
  PrintStepTime(what, clock.nsecsElapsed() / 1e9);
  PrintPause(heartbeat);
}

void ClickHeader(QHeaderView* header, int section) {
  const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Times `count` steps, each up to the view's repaint; prints the median and the longest.
void PrintScrollSteps(const char* what, TQKRowView* view, int count,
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

void Scroll(TQKRowView* view, Heartbeat& heartbeat) {
  heartbeat.Restart();
  PrintScrollSteps("scroll: page down", view, 100,
                   [view](int) { QTest::keyClick(view, Qt::Key_PageDown); });
  QScrollBar* bar = view->verticalScrollBar();
  PrintScrollSteps("scroll: jump with the scroll bar", view, 21, [bar](int i) {
    bar->setValue(static_cast<int>(static_cast<int64_t>(bar->maximum()) * i / 20));
  });
  PrintPause(heartbeat);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  MergeFreedBlocksAtOnce();  // as the window program does
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  Helper = std::make_unique<TQKHelper>();
  TBenchFoundList records(count);

  TFrmSelect dialog(nullptr);
  auto* view = dialog.findChild<TQKRowView*>();
  const SortCounter sorts(static_cast<TQKFileListModel*>(view->model()));
  Heartbeat heartbeat;
  QElapsedTimer clock;
  auto* poll = new QTimer(&dialog);
  QObject::connect(poll, &QTimer::timeout, [&] {
    if (!dialog.isVisible()) return;
    poll->stop();
    QApplication::processEvents();  // the first paint
    PrintStepTime("open: first page painted", clock.nsecsElapsed() / 1e9);
    sorts.WaitBeyond(0);
    Repaint(view);
    PrintStepTime("open: sorted by name", clock.nsecsElapsed() / 1e9);
    PrintPause(heartbeat);
    auto* header = view->header();
    for (const auto& [section, name] :
         {std::pair{2, "click Name (descending)"}, std::pair{4, "click Size (KB)"},
          std::pair{3, "click Group"}, std::pair{0, "click Delete (the ticks)"}}) {
      const int before = sorts.Count();
      heartbeat.Restart();
      clock.restart();
      ClickHeader(header, section);
      sorts.WaitBeyond(before);
      Repaint(view);
      PrintStepTime(name, clock.nsecsElapsed() / 1e9);
      PrintPause(heartbeat);
    }
    auto* nameFilter = dialog.findChild<QLineEdit*>(QStringLiteral("edNameFilter"));
    for (const auto& [text, name] :
         {std::pair{"F12", "filter by name: type \"F12\""}, std::pair{"", "clear the filter"}}) {
      const int before = sorts.Count();
      heartbeat.Restart();
      clock.restart();
      nameFilter->setText(QString::fromLatin1(text));
      sorts.WaitBeyond(before);
      Repaint(view);
      PrintStepTime(name, clock.nsecsElapsed() / 1e9);
      PrintPause(heartbeat);
    }
    view->setFocus();
    view->selectionModel()->setCurrentIndex(  // the filter left no row selected
        view->model()->index(0, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    TimeStep(heartbeat, "tick one row (Space)", [view] { QTest::keyClick(view, Qt::Key_Space); });
    for (const char* button : {"btnEnableAll", "btnDisableAll"})
      TimeStep(heartbeat, button, [&dialog, button] {
        dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
      });
    Scroll(view, heartbeat);
    dialog.close();
  });
  poll->start(1);
  heartbeat.Restart();
  clock.start();
  dialog.ShowFoundFiles(records.List());
  return 0;
}
