// The window program.
#include <QApplication>

#include "platform/freed_memory.h"
#include "platform/open_file_limit.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  RaiseOpenFileLimit();
  MergeFreedBlocksAtOnce();
  QApplication app(argc, argv);
  // The desktop finds the program's entry and icon (resources/) by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.sweepline.Sweepline"));
  return RunSweepline(app);
}
