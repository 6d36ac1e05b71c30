// The window program's entry sequence: the shared start-up (StartProgram: the usage, the
// single-instance guard, the application's title and icon, the helper services, the command
// line, the configuration, the language) with Win32 doing its part of each step, then the
// windows, the message loop and the shutdown.
#pragma once

#include "platform/windows/win_api.h"

#include <string>
#include <vector>

#include "config/qk_config.h"

class TFrmMain;

// Runs the program with `arguments` (the command line without the program's path) and
// returns the exit code: 0 after the main window has closed or after handing over to a
// running instance (an unattended run: its exit status), 1 when a required file is missing,
// 2 for an argument the program does not accept. "--help" (AsksForUsage) shows the usage in
// a message box and returns 0 before anything else.
int RunSweepline(const std::vector<std::string>& arguments, int showCommand);

// Creates the program's windows over `config` in their start-up order (the main window,
// then the options dialog, the about box, the found-files and deleted-files dialogs, owned by
// it) and returns the main window (hidden); the dialogs keep their sizes beside the
// configuration file. The helper services must exist. Used by the entry sequence and by
// tests.
TFrmMain* CreateWindows(TQKConfig& config, bool autorun, const std::string& title);
// Shows `icon` in the captions of the windows that have one of their own: the main window,
// the review and the report (after CreateWindows).
void ShowProgramIcon(HICON icon);
// Destroys the main window with the dialogs it owns.
void FreeWindows();

// Prepares this thread for the windows: the common controls, the rich-text box and COM (the
// pictures are read through it). Called once before any window is made.
void PrepareWindowServices();

// Runs the message loop until the main window has closed: the keys of the main window's
// menu and the keyboard navigation of its controls work.
void RunMessageLoop();
