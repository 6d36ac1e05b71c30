// The console on Linux: SIGINT, the TIOCGWINSZ size and write(2) on standard error and output.
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/console.h"
#include "platform/linux/linux_write_all.h"

namespace {

// Ctrl-C, and a polite request to end (SIGTERM), are taken as an interrupt.
constexpr int kCaught[] = {SIGINT, SIGTERM};
constexpr int kSignals = sizeof kCaught / sizeof kCaught[0];

volatile sig_atomic_t g_interrupted = 0;
struct sigaction g_previous[kSignals] {};

void OnInterrupt(int) { g_interrupted = 1; }

}  // namespace

// The signals are caught without restarting interrupted calls, so that a progress line stuck
// on a stopped terminal gives way.
InterruptCatcher::InterruptCatcher() {
  g_interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignals; ++i) sigaction(kCaught[i], &action, &g_previous[i]);
}

InterruptCatcher::~InterruptCatcher() {
  for (int i = 0; i < kSignals; ++i) sigaction(kCaught[i], &g_previous[i], nullptr);
}

bool InterruptCatcher::Pending() const { return g_interrupted != 0; }

// The new thread inherits the signals blocked, so they can only reach this thread.
void InterruptCatcher::StartThread(const std::function<void()>& start) {
  sigset_t caught, old;
  sigemptyset(&caught);
  for (int signal : kCaught) sigaddset(&caught, signal);
  pthread_sigmask(SIG_BLOCK, &caught, &old);
  start();
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int StandardErrorWidth() {
  struct winsize size {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 8) return size.ws_col;
  return 80;
}

bool WriteToStandardError(const std::string& text) { return WriteAll(STDERR_FILENO, text); }

bool WriteToStandardOutput(std::string_view text) {
  return std::fflush(stdout) == 0 && WriteAll(STDOUT_FILENO, text);
}

void PrepareConsoleText() {}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
