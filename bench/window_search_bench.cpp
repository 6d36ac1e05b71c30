// A search run from the main window: the time from a click on Run to the found-files dialog,
// over the drive and settings of a configuration file, with the window showing the current
// folder as it does for a user. The review is closed without "Next", so nothing is deleted.
//   window_search_bench CONFIG_FILE DRIVE RUNS     (only DRIVE is ticked)
// Prints one time in seconds per run. Runs on Qt's offscreen platform.
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "front/qk_helper.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_select.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_search_bench CONFIG_FILE DRIVE RUNS\n");
    return 2;
  }
  Helper = std::make_unique<TQKHelper>();
  TQKConfig config(argv[1]);
  config.Load();
  config.Settings.DeleteFiles.ConformationDialog = 1;  // stop at the review: nothing is deleted
  for (TQKDriveEntry& drive : config.Settings.Drives.Entries)
    drive.Ticked = drive.Letter == argv[2];
  TFrmMain* main = CreateWindows(config, false);
  main->show();
  auto* run = main->findChild<QPushButton*>(QStringLiteral("btnRun"));

  QElapsedTimer clock;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!FrmSelect->isVisible()) return;
    std::printf("%.4f\n", clock.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    std::fprintf(stderr, "found %d entries\n",
                 FrmSelect->findChild<QAbstractItemView*>()->model()->rowCount());
    FrmSelect->close();
  });
  poll.start(1);
  for (int i = 0; i < std::atoi(argv[3]); ++i) {
    clock.start();
    QTest::mouseClick(run, Qt::LeftButton);
    while (!run->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  delete main;
  return 0;
}
