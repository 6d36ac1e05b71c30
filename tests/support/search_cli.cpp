/*
 * Starts sweepline-cli in a forked child, with standard output going to a file in a fixture folder
 * and standard error to the slave side of a pseudo-terminal. The test can poll /proc until the
 * program has a SIGINT handler, send SIGINT, and stop or resume terminal output with tcflow.
 * Finish then drains the master side until the child ends and gathers the exit code, the output
 * file and the terminal text into a CliResult.
 */
#include "support/search_cli.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace sweepline::test {
namespace {

std::string ProgramPath() {
  const char* binDir = std::getenv("SWEEPLINE_BIN_DIR");
  EXPECT_NE(nullptr, binDir) << "SWEEPLINE_BIN_DIR names the folder of sweepline-cli";
  return std::string(binDir ? binDir : ".") + "/sweepline-cli";
}

// Forks and runs the program with standard output to `outPath` and standard error to
// `errFd`. Returns the child's id.
pid_t Start(const std::vector<std::string>& args, const std::string& outPath, int errFd) {
  const std::string program = ProgramPath();
  // argv is built before the fork, so the child only redirects and calls execv; the pointers stay
  // valid because program and args outlive the call.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Exit 126 marks a failed redirection and 127 a failed execv, so the parent can tell them
    // apart.
    if (out < 0 || dup2(out, 1) < 0 || dup2(errFd, 2) < 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

int ExitCodeOf(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal reports -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether child `pid` has ended (it is left to be waited for).
bool HasEnded(pid_t pid) {
  siginfo_t info{};
  // WNOWAIT leaves the child waitable so ExitCodeOf can still reap it. A waitid error counts as
  // ended; with WNOHANG, a zero si_pid means the child still runs.
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid != 0;
}

// Whether process `pid` has a handler for SIGINT, from its "SigCgt" mask.
bool CatchesInterrupt(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, 7, "SigCgt:") != 0) continue;
    const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
    // In the SigCgt hex mask, bit n-1 stands for signal n; SIGINT is 2, so bit 1 is tested.
    return (mask >> (SIGINT - 1)) & 1;
  }
  return false;
}

}  // namespace

CliOnTerminal::CliOnTerminal(const std::vector<std::string>& args, bool outputStopped)
    : outPath_(MakeFixtureDir("cli-terminal") + "/out") {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return;
  }
  slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  if (slave_ < 0) {
    ADD_FAILURE() << "cannot open the terminal side: " << std::strerror(errno);
    return;
  }
  // Output is stopped on the slave before the fork, so the child's first write to standard error
  // blocks until ResumeOutput.
  if (outputStopped) tcflow(slave_, TCOOFF);
  pid_ = Start(args, outPath_, slave_);
}

CliOnTerminal::~CliOnTerminal() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    ExitCodeOf(pid_);
  }
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

bool CliOnTerminal::WaitUntilCatchingInterrupt() {
  // 3000 tries of 10 ms each give the half-minute limit.
  for (int tries = 0; tries < 3000; ++tries) {
    if (pid_ <= 0 || HasEnded(pid_)) return false;
    if (CatchesInterrupt(pid_)) return true;
    usleep(10000);
  }
  return false;
}

void CliOnTerminal::Interrupt() {
  if (pid_ > 0) kill(pid_, SIGINT);
}

void CliOnTerminal::ResumeOutput() {
  if (slave_ >= 0) tcflow(slave_, TCOON);
}

CliResult CliOnTerminal::Finish() {
  CliResult outcome;
  if (pid_ <= 0) return outcome;
  // The terminal side stays open here, so reading never sees its end: read until the program
  // has ended, then what is left.
  char buffer[4096];
  for (bool ended = false;;) {
    pollfd ready{master_, POLLIN, 0};
    // Data keeps the loop reading. After a quiet 20 ms poll, the first time the child is found
    // ended sets ended, and one more pass drains what is left. Only then does the loop stop.
    if (poll(&ready, 1, 20) > 0) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got > 0) {
        outcome.err.append(buffer, static_cast<size_t>(got));
        continue;
      }
    }
    if (ended) break;
    ended = HasEnded(pid_);
  }
  // The child is reaped after draining, and pid_ is cleared so the destructor does not kill it
  // again.
  outcome.exitCode = ExitCodeOf(pid_);
  pid_ = -1;
  outcome.out = ReadWholeText(outPath_);
  return outcome;
}

}  // namespace sweepline::test
