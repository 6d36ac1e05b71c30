#include "app/cli/console_owner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/cli/cli.h"
#include "platform/console.h"

namespace {

// How often the owner asks the worker for a fresh folder to show, and looks for a Ctrl-C.
constexpr std::chrono::milliseconds kTick(33);
// How long a worker may take to stop after Ctrl-C before the program ends without it (one
// stuck in the kernel, on a file system that does not answer, never stops).
constexpr std::chrono::milliseconds kGrace(700);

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
    : showProgress_(showProgress && StandardErrorIsTerminal()) {
  if (showProgress_) terminalWidth_ = StandardErrorWidth();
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
  catcher_ = &catcher;
  running_ = &thread;
  interrupted_ = false;
  lastMessage_ = 0;
  catcher.StartThread([&] { thread.Resume(); });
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
  catcher_ = nullptr;
  if (progressShown_) ShowProgress(std::string());
  return !interrupted_;
}

void CliOwner::TakeInterrupt() {
  if (!catcher_ || !catcher_->Pending() || interrupted_ || !running_) return;
  interrupted_ = true;
  interruptedAt_ = std::chrono::steady_clock::now();
  running_->Terminate();
}

void CliOwner::EndWithoutWorker() {
  if (progressShown_) ShowProgress(std::string());
  WriteToStandardError("sweepline-cli: interrupted; a worker did not stop in time\n");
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
  progressShown_ = WriteToStandardError("\r" + ProgressText(path, terminalWidth_) + "\x1b[K") &&
                   !path.empty();
}
