// The administrator's part of a run: sweepline-helper, started through pkexec, searches what
// only root may delete and deletes the records the user ticked, each in its own process beside
// the user's own search and deletion (docs/admin-helper.md). Linux only.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/qk_config.h"
#include "engine/qk_files.h"
#include "platform/child_process.h"

struct AdminEvent;

// How the administrator's part went.
enum class AdminOutcome {
  Done,        // the helper did what it was asked
  Cancelled,   // it stopped when asked
  Dismissed,   // the authentication was dismissed (pkexec's status 126)
  Refused,     // polkit did not allow it, or pkexec failed (pkexec's status 127)
  Ended,       // the helper ended before it was done, or broke the protocol (Problem says)
  NotStarted,  // pkexec could not be started (Problem says why)
};

// The helper's installed path, which the polkit policy names exactly: beside the programs'
// folder, in <prefix>/libexec/sweepline.
std::string AdminHelperPath();

class AdminPart {
 public:
  // `command`: the program and arguments that start the helper; by default pkexec with the
  // installed helper.
  explicit AdminPart(std::vector<std::string> command = {"/usr/bin/pkexec", AdminHelperPath()});
  ~AdminPart();
  AdminPart(const AdminPart&) = delete;
  AdminPart& operator=(const AdminPart&) = delete;

  // Starts the helper and sends it the search with `settings` (the ticked drives, masks,
  // system sweeps and delete method). Returns at once: polkit asks, and the helper searches,
  // while the user's own search runs.
  void StartSearch(const TQKRecordConfig& settings);
  // Waits for the helper's search and adds each of its records that `list` does not hold yet
  // (the user's own part keeps what it found itself), marked Admin, with the folders it could
  // not search appended to `notSearched`. `onFolder` sees each folder the helper enters.
  AdminOutcome FinishSearch(TQKFileList& list, std::vector<std::string>& notSearched,
                            const std::function<void(const std::string&)>& onFolder = nullptr);
  // Has the helper delete the ticked Admin records of `list` and sets their Deleted and
  // NotDeleted from its results; a record it did not report stays with ndHelperEnded. Ends
  // the helper's session. Only after FinishSearch returned Done. `onResult` sees each record
  // the helper reported.
  AdminOutcome Delete(TQKFileList& list,
                      const std::function<void(const TQKRecordFile&)>& onResult = nullptr);
  // Ends the helper's session without deleting anything.
  void End();
  // Asks the helper to stop its search or deletion at its next entry: FinishSearch or Delete,
  // blocked in another thread, then returns Cancelled (or how the helper ended). Any thread.
  void Cancel();

  // What went wrong, for Ended and NotStarted; "" otherwise.
  const std::string& Problem() const { return problem_; }

 private:
  // Reads the helper's next event into `event`; false at its end or on a broken line, with
  // the outcome in `ended`.
  bool NextEvent(AdminEvent& event, AdminOutcome& ended);
  AdminOutcome EndedOutcome();

  std::vector<std::string> command_;
  // Sends `line` to the helper, or closes its input for an empty `line`; under write_mutex_,
  // as Cancel may come from another thread.
  void Send(const std::string& line);

  std::unique_ptr<ChildProcess> child_;
  std::mutex write_mutex_;
  bool ready_ = false;                      // the helper runs: polkit allowed it
  std::unordered_map<int, int> recordOf_;  // the helper's record number -> index in the list
  std::string problem_;
};

// The outcome's key in JSON: "done", "cancelled", "dismissed", "refused", "ended",
// "notStarted".
const char* AdminOutcomeKey(AdminOutcome outcome);
// The line that tells the user how the administrator's part went, in the current language,
// with `problem` for Ended and NotStarted; "" for Done.
std::string AdminOutcomeText(AdminOutcome outcome, const std::string& problem);
