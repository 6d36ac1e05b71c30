// The window program's entry sequence: the shared start-up (StartProgram: the usage, the
// single-instance guard, the application's title and icon, the helper services, the command
// line, the configuration, the language) with Qt doing its part of each step, then the
// windows, the message loop and the shutdown.
#pragma once

#include <QApplication>

#include "config/qk_config.h"

// Runs the program in `app` (whose arguments are the command line) and returns the exit
// code: 0 after the main window has closed or after handing over to a running instance, 1
// when a required file is missing, 2 for an argument the program does not accept. "--help"
// (AsksForUsage) prints the usage on standard output and returns 0 before anything else.
int RunSweepline(QApplication& app);

// Creates the program's windows over `config` in their start-up order (the main window
// first, then the options dialog, the about box, the found-files and deleted-files dialogs,
// owned by it) and returns the main window. The helper services must exist. Used by the
// entry sequence and by tests.
class TFrmMain;
TFrmMain* CreateWindows(TQKConfig& config, bool autorun);
// The same around the main window `main` made by the caller (a test's own kind of main
// window); returns `main`.
TFrmMain* CreateDialogs(TFrmMain* main, TQKConfig& config);
// Frees the main window with the dialogs it owns and clears the windows' globals.
void FreeWindows();
