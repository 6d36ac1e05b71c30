// Runs the built sweepline-cli with its standard error on a pseudo-terminal that the test
// holds: to see the progress line, to stop the terminal's output, and to press Ctrl-C.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/config_cli_run.h"

namespace sweepline::test {

// A running sweepline-cli (from $SWEEPLINE_BIN_DIR) whose standard error is a terminal.
class CliOnTerminal {
 public:
  // Starts the program. With `outputStopped` the terminal's output is stopped first (as
  // Ctrl-S does), so the program's first write to it waits.
  CliOnTerminal(const std::vector<std::string>& args, bool outputStopped);
  ~CliOnTerminal();
  CliOnTerminal(const CliOnTerminal&) = delete;
  CliOnTerminal& operator=(const CliOnTerminal&) = delete;

  // Waits until the program catches Ctrl-C (its signal disposition says so). False when it
  // ended or did not get there within half a minute.
  bool WaitUntilCatchingInterrupt();
  // Presses Ctrl-C: SIGINT to the program.
  void Interrupt();
  // Lets the terminal's output flow again (as Ctrl-Q does).
  void ResumeOutput();
  // Reads the terminal until the program has ended; `err` holds what the terminal received.
  CliResult Finish();

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  std::string outPath_;
};

}  // namespace sweepline::test
