// One session of the administrator helper: it reads the caller's commands line by line,
// searches the administrator's part once, deletes the records the caller names by number,
// and writes what happens as event lines (admin_protocol.h). Linux only.
//
// The session acts on nothing the caller describes: it searches with the machine's drives and
// the settings it validated, and deletes only records of its own search, each with the identity
// checks of the delete thread. Any line it cannot take ends it: an error line, then, when a
// deletion runs, the deletion stops at the next record and what it did is reported.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "config/qk_config.h"
#include "engine/qk_files.h"
#include "engine/worker_thread.h"

class AdminSession : public TQKThreadOwner {
 public:
  // `in` gives the caller's commands and `out` takes the events; `machine` is the helper's
  // own configuration (factory settings, the drives of the mount table), which the session
  // copies and lays the caller's settings over. The streams must outlive the process: the
  // reading of `in` goes on in a thread of its own until the input ends.
  AdminSession(std::istream& in, std::ostream& out, const TQKConfig& machine);
  ~AdminSession() override;

  // Runs until the caller ends the session (end of input, "cancel", or its deletion is done:
  // exit status 0) or a line is refused (an error line, exit status 2).
  int Run();

  void Post(std::function<void()> task) override;
  void HandleMessage(int message, const std::string& path) override;

  // What reaches the session: the caller's lines and the workers' tasks (admin_session.cpp).
  struct Inbox;

 private:
  enum class State { Idle, Searching, Searched, Deleting, Ended };

  void Handle(const std::string& line);
  void StartSearch(const TQKRecordConfig& settings);
  void StartDeletion(const std::vector<int>& records);
  // Stops the running worker and waits for its done message.
  void StopWorker();
  // Writes an error line and ends the session once a running worker has stopped.
  void Fail(const std::string& text);
  void SearchDone();
  void DeletionDone();
  // Writes the results of the ticked records the deletion has passed: all of them, or those
  // before the record at `path`, which it is about to handle.
  void ReportResults(const std::string* path);
  void Write(const std::string& line);

  std::ostream& out_;
  TQKConfig config_;
  std::shared_ptr<Inbox> inbox_;
  State state_ = State::Idle;
  int status_ = 0;
  bool failed_ = false;
  std::unique_ptr<TQKFileList> list_;
  std::unique_ptr<TQKThread> worker_;
  std::vector<int> pending_;  // the ticked records not yet reported, in the deletion's order
  size_t reported_ = 0;       // how many of pending_ are reported
};
