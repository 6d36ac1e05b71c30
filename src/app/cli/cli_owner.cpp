#include "app/cli/cli_owner.h"

#include "app/cli/cli.h"

#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// How often the owner asks the worker for a fresh folder to show, and looks for a Ctrl-C.
constexpr std::chrono::milliseconds kTick(33);
// How long a worker may take to stop after Ctrl-C before the program ends without it (one
// stuck in the kernel, on a file system that does not answer, never stops).
constexpr std::chrono::milliseconds kGrace(700);

volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Catches Ctrl-C (and SIGTERM) for the life of the object, without restarting interrupted
// calls (a progress line stuck on a stopped terminal gives way), and keeps them away from
// threads started meanwhile, so that they reach the main thread.
class InterruptCatcher {
 public:
  InterruptCatcher() {
    g_interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignals; ++i) sigaction(kCaught[i], &action, &previous_[i]);
  }
  ~InterruptCatcher() {
    for (int i = 0; i < kSignals; ++i) sigaction(kCaught[i], &previous_[i], nullptr);
  }

  // Runs `start` with the signals blocked, so a thread it starts inherits the block.
  template <typename Start>
  void StartBlocked(Start start) {
    sigset_t caught, old;
    sigemptyset(&caught);
    for (int signal : kCaught) sigaddset(&caught, signal);
    pthread_sigmask(SIG_BLOCK, &caught, &old);
    start();
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }

 private:
  static constexpr int kSignals = 2;
  static constexpr int kCaught[kSignals] = {SIGINT, SIGTERM};
  struct sigaction previous_[kSignals] {};
};

int TerminalWidth() {
  struct winsize size {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 8) return size.ws_col;
  return 80;
}

// Writes all of `text` to standard error; false when a signal or an error cut it short.
bool WriteAll(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// `path` fitted into `width` - 1 columns (counting a UTF-8 character as one), its end kept,
// with control characters shown as "?" so that a file name cannot drive the terminal.
std::string ProgressText(const std::string& path, int width) {
  std::string text;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    text += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  const auto isCharacterStart = [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  };
  size_t characters = 0;
  for (const char c : text) characters += isCharacterStart(c);
  const size_t room = static_cast<size_t>(width - 1);
  if (characters <= room) return text;
  size_t start = 0;
  for (size_t drop = characters - (room - 3); drop > 0; --drop) {
    ++start;
    while (start < text.size() && !isCharacterStart(text[start])) ++start;
  }
  return "..." + text.substr(start);
}

}  // namespace

CliOwner::CliOwner(bool showProgress)
    : showProgress_(showProgress && isatty(STDERR_FILENO)) {
  if (showProgress_) terminalWidth_ = TerminalWidth();
}

void CliOwner::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
  posted_.notify_one();
}

void CliOwner::HandleMessage(int message, const std::string& path) {
  lastMessage_ = message;
  if (message == WM_CURRENT_PATH && showProgress_) ShowProgress(path);
  // Before the worker goes on: a Ctrl-C that came while the path was shown stops it at once.
  TakeInterrupt();
}

bool CliOwner::Run(TQKThread& thread, int doneMessage) {
  InterruptCatcher catcher;
  running_ = &thread;
  interrupted_ = false;
  lastMessage_ = 0;
  catcher.StartBlocked([&] { thread.Resume(); });
  while (lastMessage_ != doneMessage) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      posted_.wait_for(lock, kTick, [&] { return !tasks_.empty(); });
    }
    TakeInterrupt();
    if (showProgress_ && !interrupted_) RequestPath();
    RunQueuedTasks();
    if (interrupted_ && lastMessage_ != doneMessage &&
        std::chrono::steady_clock::now() - interruptedAt_ > kGrace)
      EndWithoutWorker();
  }
  thread.WaitFor();
  running_ = nullptr;
  if (progressShown_) ShowProgress(std::string());
  return !interrupted_;
}

void CliOwner::TakeInterrupt() {
  if (!g_interrupted || interrupted_ || !running_) return;
  interrupted_ = true;
  interruptedAt_ = std::chrono::steady_clock::now();
  running_->Terminate();
}

void CliOwner::EndWithoutWorker() {
  if (progressShown_) ShowProgress(std::string());
  WriteAll("sweepline-cli: interrupted; a worker did not stop in time\n");
  std::fflush(stdout);
  std::_Exit(kExitInterrupted);
}

void CliOwner::RunQueuedTasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

void CliOwner::ShowProgress(const std::string& path) {
  // A line that a Ctrl-C cut short (on a stopped terminal, say) is given up.
  progressShown_ = WriteAll("\r" + ProgressText(path, terminalWidth_) + "\x1b[K") &&
                   !path.empty();
}
