// The console of the command-line program: Ctrl-C, the terminal's width, writing to standard
// error, and the command line and standard output as UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// While an object lives, Ctrl-C (and on Linux SIGTERM) no longer ends the process: it is
// noted, and the main thread asks Pending(). Only one object at a time, made and destroyed by
// the main thread.
class InterruptCatcher {
 public:
  InterruptCatcher();
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // Whether Ctrl-C has been pressed since the object was made.
  bool Pending() const;

  // Runs `start`, which starts a thread, so that Ctrl-C reaches this thread rather than the
  // new one (where the system delivers it to some thread).
  void StartThread(const std::function<void()>& start);
};

// Whether standard error is a terminal (a console window on Windows).
bool StandardErrorIsTerminal();

// The width of the terminal of standard error in columns; 80 when it can't be told.
int StandardErrorWidth();

// Writes all of `text` (UTF-8) to standard error; false when an error or a signal cut it short.
bool WriteToStandardError(const std::string& text);

// Writes all of `text` to standard output, after what the C library's standard output holds,
// and as that writes (on Windows a line feed becomes carriage return and line feed); false
// when an error cut it short.
bool WriteToStandardOutput(std::string_view text);

// Readies standard output and standard error for UTF-8 text (on Windows the console's code
// page); nothing to do on Linux. Called once, first thing in main.
void PrepareConsoleText();

// The program's arguments after the program name, as UTF-8 (on Windows read from the wide
// command line, so that no name outside the code page is lost).
std::vector<std::string> CommandLineArguments(int argc, char** argv);
