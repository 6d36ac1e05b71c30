/*
 * Runs the administrator helper as a child process from the caller's side. StartSearch launches
 * the command and sends the search; FinishSearch and then Delete read the helper's events line by
 * line through NextEvent until the helper reports it is done or its output ends. recordOf_ ties
 * the helper's record numbers to indices in the caller's list, so Delete must follow FinishSearch
 * on the same list. problem_ collects what went wrong, and EndedOutcome turns pkexec's exit status
 * into an outcome.
 */
#include "front/admin_part.h"

#include <algorithm>

#include "front/admin_protocol.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"
#include "platform/resources.h"

namespace {

// pkexec's exit statuses for a dismissed authentication and for a refusal or failure. EndedOutcome
// maps them only while the helper has never said ready.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

}  // namespace

std::string AdminHelperPath() {
  // The programs lie in <prefix>/bin: no "..", which pkexec would not match with the policy.
  const std::string programs = ExecutableDir();
  // Drops the last folder of the programs' directory and appends the helper's place below the
  // prefix: "/usr/bin" gives "/usr", then "/" joined at compile time with the
  // SWEEPLINE_HELPER_BELOW_PREFIX literal.
  return programs.substr(0, programs.rfind('/')) + "/" SWEEPLINE_HELPER_BELOW_PREFIX;
}

AdminPart::AdminPart(std::vector<std::string> command) : command_(std::move(command)) {}

AdminPart::~AdminPart() { End(); }

void AdminPart::StartSearch(const TQKRecordConfig& settings) {
  // A failed start leaves child_ empty. FinishSearch then returns NotStarted, and nothing is sent.
  child_ = ChildProcess::Start(command_, problem_);
  if (child_) Send(AdminSearchLine(settings));
}

bool AdminPart::NextEvent(AdminEvent& event, AdminOutcome& ended) {
  std::string line;
  // Any read result other than a whole line or an over-long one leaves problem_ as it is, so
  // EndedOutcome can still read pkexec's status.
  const ChildProcess::Read read = child_->ReadLine(line, kAdminMaxLine);
  if (read == ChildProcess::Read::Line) {
    try {
      event = ParseAdminEvent(line);
      if (event.kind == AdminEvent::Ready) ready_ = true;
      // An error event is not passed on: its message becomes problem_, and the helper is ended as
      // on a broken line.
      if (event.kind != AdminEvent::Error) return true;
      problem_ = event.message;
    } catch (const AdminProtocolError& e) {
      problem_ = "the helper broke the protocol: " + e.text;
    }
  } else if (read == ChildProcess::Read::TooLong) {
    problem_ = "the helper broke the protocol: the line is too long";
  }
  ended = EndedOutcome();
  return false;
}

AdminOutcome AdminPart::EndedOutcome() {
  child_->Kill();
  const int status = child_->Wait();
  // Only a helper that never said ready and left no problem is taken for pkexec's own exit. Status
  // 126 before ready gives Dismissed, while 126 after ready gives Ended with the status written
  // into problem_.
  if (!ready_ && problem_.empty()) {
    if (status == kPkexecDismissed) return AdminOutcome::Dismissed;
    if (status == kPkexecNotAuthorized) return AdminOutcome::Refused;
  }
  if (problem_.empty())
    problem_ = "the helper ended before it was done (status " + std::to_string(status) + ")";
  return AdminOutcome::Ended;
}

AdminOutcome AdminPart::FinishSearch(TQKFileList& list, std::vector<std::string>& notSearched,
                                     const std::function<void(const std::string&)>& onFolder) {
  if (!child_) return AdminOutcome::NotStarted;
  AdminEvent event;
  AdminOutcome ended;
  while (NextEvent(event, ended)) {
    if (event.kind == AdminEvent::Folder && onFolder) {
      onFolder(event.path);
    } else if (event.kind == AdminEvent::Record) {
      // A record that Add refuses gets no Admin mark and no entry in recordOf_, so Delete never
      // sends its number.
      if (list.Add(event.path, event.size, event.recordKind, event.group)) {
        list.Items(list.Count() - 1).Admin = true;
        recordOf_[event.number] = list.Count() - 1;
      }
    } else if (event.kind == AdminEvent::Searched) {
      notSearched.insert(notSearched.end(), event.notSearched.begin(), event.notSearched.end());
      return event.cancelled ? AdminOutcome::Cancelled : AdminOutcome::Done;
    }
  }
  return ended;
}

AdminOutcome AdminPart::Delete(TQKFileList& list,
                              const std::function<void(const TQKRecordFile&)>& onResult) {
  std::vector<int> numbers;
  // Only records seen in FinishSearch are candidates. Each ticked one is first marked not deleted
  // with ndHelperEnded, so a record the helper never reports keeps that reason.
  for (const auto& [number, index] : recordOf_) {
    TQKRecordFile& record = list.Items(index);
    if (!record.Ticked) continue;
    numbers.push_back(number);
    record.Deleted = false;
    record.NotDeleted = ndHelperEnded;
  }
  if (numbers.empty()) {
    End();
    return AdminOutcome::Done;
  }
  // Sorted so the delete line lists the numbers in ascending order, whatever the map's iteration
  // order.
  std::sort(numbers.begin(), numbers.end());
  Send(AdminDeleteLine(numbers));
  AdminEvent event;
  AdminOutcome ended;
  while (NextEvent(event, ended)) {
    if (event.kind == AdminEvent::Result) {
      const auto found = recordOf_.find(event.number);
      if (found == recordOf_.end()) continue;  // not asked for: nothing to show
      TQKRecordFile& record = list.Items(found->second);
      record.Deleted = event.deleted;
      // A successful delete clears the reason; otherwise the helper's reason byte is kept as sent.
      record.NotDeleted = event.deleted ? uint8_t{ndNone} : event.reason;
      if (onResult) onResult(record);
    } else if (event.kind == AdminEvent::Deleted) {
      End();
      return event.cancelled ? AdminOutcome::Cancelled : AdminOutcome::Done;
    }
  }
  return ended;
}

void AdminPart::End() {
  if (!child_) return;
  // Closing the helper's input ends its session, and Wait then reaps it.
  Send(std::string());
  child_->Wait();
}

void AdminPart::Cancel() {
  if (child_) Send(AdminCancelLine());
}

void AdminPart::Send(const std::string& line) {
  std::lock_guard<std::mutex> lock(write_mutex_);
  if (line.empty()) {
    child_->CloseInput();
  } else {
    child_->Write(line);
  }
}

const char* AdminOutcomeKey(AdminOutcome outcome) {
  switch (outcome) {
    case AdminOutcome::Done: return "done";
    case AdminOutcome::Cancelled: return "cancelled";
    case AdminOutcome::Dismissed: return "dismissed";
    case AdminOutcome::Refused: return "refused";
    case AdminOutcome::Ended: return "ended";
    // NotStarted shares the fallback below with any value outside the enum.
    case AdminOutcome::NotStarted: break;
  }
  return "notStarted";
}

std::string AdminOutcomeText(AdminOutcome outcome, const std::string& problem) {
  switch (outcome) {
    case AdminOutcome::Done: return std::string();
    case AdminOutcome::Cancelled: return TranslateText("Administrator's part: cancelled");
    case AdminOutcome::Dismissed:
      return TranslateText("Administrator's part: the authentication was dismissed");
    case AdminOutcome::Refused: return TranslateText("Administrator's part: not authorized");
    case AdminOutcome::Ended:
      return FillFormat(TranslateText("Administrator's part: the helper ended early (%s)"),
                        {problem});
    case AdminOutcome::NotStarted: break;
  }
  return FillFormat(TranslateText("Administrator's part: pkexec could not be started (%s)"),
                    {problem});
}
