/*
 * Runs the helper's side of the protocol. A detached reader thread turns the input stream into
 * Inbox items, and Run takes them one at a time, together with tasks handed to Post. The session
 * moves from Idle to Searching, Searched, Deleting and Ended: a search may come only first, and a
 * delete only after the search has finished. Worker messages arrive through HandleMessage. Fail
 * writes a single error line, sets exit status 2 and ends the session.
 */
#include "front/admin_session.h"

#include <chrono>
#include <condition_variable>
#include <istream>
#include <mutex>
#include <ostream>
#include <thread>

#include "engine/Masks.h"
#include "engine/qk_thread_delete.h"
#include "engine/qk_thread_find.h"
#include "front/admin_protocol.h"

namespace {

// How often a running search is asked for the folder it is in.
constexpr std::chrono::milliseconds kFolderTick(250);

}  // namespace

// What reaches the session: the caller's lines, read by a thread of their own, and the
// workers' tasks. Shared with the reading thread, which may outlive the session.
struct AdminSession::Inbox {
  // Line carries one of the caller's lines, TooLong and End are the reader's last item, and Task
  // carries work handed to Post.
  struct Item {
    enum Kind { Line, TooLong, End, Task } kind;
    std::string line;
    std::function<void()> task;
  };
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Item> items;

  void Put(Item item) {
    std::lock_guard<std::mutex> lock(mutex);
    items.push_back(std::move(item));
    arrived.notify_one();
  }
  // The next item; false when none came within `wait`.
  bool Take(Item& item, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex);
    // Waits at most `wait` for an item; the predicate covers spurious wakeups.
    if (!arrived.wait_for(lock, wait, [&] { return !items.empty(); })) return false;
    item = std::move(items.front());
    items.pop_front();
    return true;
  }
};

namespace {

// Reads lines of at most kAdminMaxLine bytes from `in` into `inbox` until the input ends or a
// line is too long.
void ReadLines(std::istream& in, const std::shared_ptr<AdminSession::Inbox>& inbox);

}  // namespace

AdminSession::AdminSession(std::istream& in, std::ostream& out, const TQKConfig& machine)
    : out_(out), config_(machine), inbox_(std::make_shared<Inbox>()) {
  std::thread([&in, inbox = inbox_] { ReadLines(in, inbox); }).detach();
}

AdminSession::~AdminSession() {
  worker_.reset();
  list_.reset();
}

namespace {

void ReadLines(std::istream& in, const std::shared_ptr<AdminSession::Inbox>& inbox) {
  using Item = AdminSession::Inbox::Item;
  std::string line;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') {
      inbox->Put(Item{Item::Line, std::move(line), nullptr});
      line.clear();
    } else if (line.size() == kAdminMaxLine) {
      inbox->Put(Item{Item::TooLong, std::string(), nullptr});
      return;
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  // A last line without its line feed is cut off: the caller did not finish it.
  inbox->Put(Item{Item::End, std::string(), nullptr});
}

}  // namespace

int AdminSession::Run() {
  Write(AdminReadyLine());
  while (state_ != State::Ended) {
    Inbox::Item item;
    // When no item arrives within kFolderTick while Searching, RequestPath runs again; in other
    // states the loop simply waits again.
    if (!inbox_->Take(item, kFolderTick)) {
      if (state_ == State::Searching) RequestPath();
      continue;
    }
    switch (item.kind) {
      case Inbox::Item::Task: item.task(); break;
      case Inbox::Item::Line: Handle(item.line); break;
      case Inbox::Item::TooLong: Fail("the line is too long"); break;
      case Inbox::Item::End:  // the caller is gone: stop, and nobody is left to tell
        StopWorker();
        state_ = State::Ended;
        break;
    }
  }
  return status_;
}

void AdminSession::Post(std::function<void()> task) {
  inbox_->Put(Inbox::Item{Inbox::Item::Task, std::string(), std::move(task)});
}

void AdminSession::HandleMessage(int message, const std::string& path) {
  switch (message) {
    case WM_CURRENT_PATH:
      // Folder lines stop once the session has failed, and an empty path is not sent.
      if (state_ == State::Searching && !failed_ && !path.empty()) Write(AdminFolderLine(path));
      if (state_ == State::Deleting) {
        ReportResults(&path);
        RequestPath();  // every record's path marks the end of the one before
      }
      break;
    case WM_SEARCH_DONE: SearchDone(); break;
    case WM_DELETE_DONE: DeletionDone(); break;
  }
}

void AdminSession::Handle(const std::string& line) {
  AdminCommand command;
  try {
    command = ParseAdminCommand(line, config_.Settings);
  } catch (const AdminProtocolError& e) {
    Fail(e.text);
    return;
  }
  if (command.kind == AdminCommand::Cancel) {
    StopWorker();
    // Cancel always ends the session: after a running worker has stopped, or at once when none
    // runs.
    if (state_ != State::Ended) state_ = State::Ended;
  } else if (command.kind == AdminCommand::Search && state_ == State::Idle) {
    StartSearch(command.settings);
  } else if (command.kind == AdminCommand::Delete && state_ == State::Searched) {
    StartDeletion(command.records);
  } else {
    Fail(command.kind == AdminCommand::Search ? "a session searches once, first"
                                              : "delete comes once, after the search");
  }
}

void AdminSession::StartSearch(const TQKRecordConfig& settings) {
  config_.Settings = settings;
  try {
    list_ = std::make_unique<TQKFileList>(config_);
    worker_ = std::make_unique<TQKThreadFind>(*this, config_, *list_);
  } catch (const EMaskException& e) {
    Fail(std::string("invalid mask: ") + e.what());
    return;
  }
  state_ = State::Searching;
  RequestPath();
  worker_->Resume();
}

void AdminSession::StartDeletion(const std::vector<int>& records) {
  for (int number : records)
    if (number >= list_->Count()) {
      Fail("record " + std::to_string(number) + " is none of this session's search");
      return;
    }
  for (int number : records) list_->Items(number).Ticked = true;
  // pending_ lists the ticked records from the highest index down, which is the order
  // ReportResults walks.
  for (int i = list_->Count() - 1; i >= 0; --i)
    if (list_->Items(i).Ticked) pending_.push_back(i);
  state_ = State::Deleting;
  RequestPath();
  worker_ = std::make_unique<TQKThreadDelete>(*this, config_, *list_);
  worker_->Resume();
}

void AdminSession::StopWorker() {
  // Only a running search or deletion is stopped. Terminate is called, then posted tasks run until
  // one moves state_ off its current value; lines taken meanwhile are dropped.
  if (!worker_ || (state_ != State::Searching && state_ != State::Deleting)) return;
  worker_->Terminate();
  const State running = state_;
  while (state_ == running) {
    Inbox::Item item;
    if (inbox_->Take(item, kFolderTick) && item.kind == Inbox::Item::Task) item.task();
  }
}

void AdminSession::Fail(const std::string& text) {
  // Only the first failure is written, and status_ 2 is what Run returns.
  if (failed_) return;
  failed_ = true;
  status_ = 2;
  Write(AdminErrorLine(text));
  StopWorker();
  state_ = State::Ended;
}

void AdminSession::SearchDone() {
  // The search's results are read before worker_ is reset, because they live in the worker.
  auto& search = static_cast<TQKThreadFind&>(*worker_);
  const bool cancelled = search.Terminated();
  const std::vector<std::string> notSearched = search.NotSearchedFolders();
  worker_->WaitFor();
  worker_.reset();
  state_ = cancelled ? State::Ended : State::Searched;
  // After a failure the error line stays the last word: neither records nor the searched line
  // follow it.
  if (failed_) return;
  if (!cancelled)
    for (int i = 0; i < list_->Count(); ++i) {
      const TQKRecordFile& r = list_->Items(i);
      // A record's number is its index in list_, the same number StartDeletion checks and ticks.
      Write(AdminRecordLine(i, r.Path(), r.Size, r.Kind, r.Group));
    }
  Write(AdminSearchedLine(cancelled, notSearched));
}

void AdminSession::DeletionDone() {
  const bool cancelled = worker_->Terminated();
  worker_->WaitFor();
  worker_.reset();
  // With no path, every record still pending is reported, including the last one deleted.
  ReportResults(nullptr);
  Write(AdminDeletedLine(cancelled));
  state_ = State::Ended;
}

void AdminSession::ReportResults(const std::string* path) {
  for (; reported_ < pending_.size(); ++reported_) {
    const TQKRecordFile& r = list_->Items(pending_[reported_]);
    // Stops before the record whose path is current, because it is still being worked on. With
    // pending_ = 7, 3, 1 and the path of 3, only 7 is reported.
    if (path && r.PathIs(*path)) return;
    Write(AdminResultLine(pending_[reported_], r.Deleted, r.NotDeleted));
  }
}

void AdminSession::Write(const std::string& line) {
  out_ << line;
  // Flushed after each line so the caller sees every event at once.
  out_.flush();
}
