/*
 * Runs a worker's body on a std::thread and hands its messages to the owner as posted tasks. For a
 * sent path, the worker waits on a SendState until the owner's task marks it done. Terminate sets
 * the shared flag and wakes that wait through pending_. A global mutex guards pending_ because
 * Terminate runs on another thread.
 */
#include "engine/worker_thread.h"

#include <condition_variable>
#include <mutex>

// One synchronous hand-off of a path. Shared by the worker and the posted task, so the task
// may still run after a Terminate released the worker and the thread object is gone.
struct TQKThread::SendState {
  std::mutex mutex;
  std::condition_variable handled;
  bool done = false;
  std::string path;
};

namespace {
std::mutex g_pending_mutex;  // guards every thread's pending_ pointer (rarely contended)
}

TQKThread::TQKThread(TQKThreadOwner& owner)
    : owner_(owner), terminated_(std::make_shared<std::atomic<bool>>(false)) {}

TQKThread::~TQKThread() { TerminateAndWait(); }

void TQKThread::Resume() {
  if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void TQKThread::Terminate() {
  terminated_->store(true, std::memory_order_relaxed);
  std::shared_ptr<SendState> pending;
  {
    std::lock_guard<std::mutex> lock(g_pending_mutex);
    pending = pending_;
  }
  if (pending) {
    // Taking the state's mutex before notifying means the wake cannot fall between the worker's
    // predicate check and its wait, where it would be lost.
    std::lock_guard<std::mutex> lock(pending->mutex);
    pending->handled.notify_all();
  }
}

void TQKThread::WaitFor() {
  // Joining from the worker's own thread would deadlock, so a call from there returns without
  // waiting.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TQKThread::TerminateAndWait() {
  if (!thread_.joinable()) return;
  Terminate();
  WaitFor();
}

void TQKThread::PostMessage(int message) {
  TQKThreadOwner* owner = &owner_;
  owner_.Post([owner, message] { owner->HandleMessage(message, std::string()); });
}

void TQKThread::SendCurrentPath(const std::string& path) {
  auto state = std::make_shared<SendState>();
  state->path = path;
  {
    std::lock_guard<std::mutex> lock(g_pending_mutex);
    pending_ = state;
  }
  TQKThreadOwner* owner = &owner_;
  owner_.Post([owner, state] {
    owner->HandleMessage(WM_CURRENT_PATH, state->path);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->done = true;
    state->handled.notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    state->handled.wait(lock, [&] { return state->done || Terminated(); });
  }
  std::lock_guard<std::mutex> lock(g_pending_mutex);
  // Cleared so that a later Terminate does not wake a send that has already finished.
  pending_.reset();
}

void TQKThread::OfferCurrentPath(const std::string& path) {
  if (owner_.TakePathRequest()) SendCurrentPath(path);
}
