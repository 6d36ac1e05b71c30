// Runs the built sweepline-cli as a user runs it, with the test's environment (the sandbox's
// HOME and XDG folders), and catches what it prints; reads back what it wrote.
#pragma once

#include <string>
#include <vector>

namespace sweepline::test {

struct CliResult {
  int exitCode = -1;  // -1 when it did not run or did not exit normally
  std::string out;    // standard output
  std::string err;    // standard error
};

// Runs $SWEEPLINE_BIN_DIR/sweepline-cli with `args` (no shell involved).
CliResult RunSweeplineCli(const std::vector<std::string>& args);

// The bytes of the file at `path`; "" when it cannot be read.
std::string ReadWholeText(const std::string& path);

}  // namespace sweepline::test
