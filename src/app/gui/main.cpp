// The window program.
#include <QApplication>

#include "ui/qk_startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return RunSweepline(app);
}
