// The system locations: temporary folders, recently used documents, downloaded packages and
// rotated logs. The trash folders are in sweep_trash.cpp.
#include <ctime>

#include "engine/qk_thread_find.h"
#include "platform/path_text.h"
#include "platform/system_locations.h"
#include "system/qk_paths.h"

namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits that ends `text`.
size_t TrailingDigits(std::string_view text) {
  size_t count = 0;
  while (count < text.size() && IsDigit(text[text.size() - 1 - count])) ++count;
  return count;
}

}  // namespace

// A suffix counts only when something precedes it, so ".gz" alone is false while "syslog.gz" is
// true.
bool IsRotatedLogName(std::string_view name) {
  for (std::string_view suffix : {".gz", ".xz", ".bz2", ".old"})
    if (name.size() > suffix.size() && EndsWith(name, suffix)) return true;
  const size_t digits = TrailingDigits(name);
  // A dot directly before the digits, with at least one character before the dot: "syslog.1" is
  // true, but ".1" and "syslog1" are not.
  if (digits > 0 && name.size() > digits + 1 && name[name.size() - digits - 1] == '.')
    return true;
  // -YYYYMMDD (any compressed form already counts above).
  return digits == 8 && name.size() > 9 && name[name.size() - 9] == '-';
}

void TQKThreadFind::SweepTemporaryDirectory() {
  if (Terminated() || !Settings().AdditionalOptions.TemporaryDirectory) return;
  WalkRules rules = CollectRules(grTemporaryDirectory);
  rules.skipOtherUsers = true;
  rules.keepAtTop = &tempKeepList_;
  // The rules hold only a pointer, so the socket list is kept in a member that lives through both
  // walks below.
  listening_ = ListeningSockets::Now();
  rules.listening = &listening_;
  rules.keepChangedAfter = MinimumAgeLimit();
  const std::string first = Location(TQKPaths::TempDir());
  const std::string second = Location(TQKPaths::WindowsTempDir());
  if (IsPathAllowed(first, true)) WalkFrom(first, rules);
  // The second folder is walked only when it differs from the first after trailing separators are
  // dropped, so one folder spelled two ways is not collected twice.
  if (WithoutTrailingSeparator(second) != WithoutTrailingSeparator(first) && IsPathAllowed(second, true))
    WalkFrom(second, rules);
}

int64_t TQKThreadFind::MinimumAgeLimit() const {
  const uint32_t hours = Settings().AdditionalOptions.TemporaryMinimumAge;
  // Zero hours means no age limit. Otherwise the result is a time cutoff, for example 24 hours
  // gives now minus 86400 seconds. The product is taken in 64 bits so that a large hour count
  // cannot overflow 32 bits.
  return hours > 0 ? static_cast<int64_t>(std::time(nullptr)) - int64_t{hours} * 3600 : 0;
}

void TQKThreadFind::SweepRecentDocuments() {
  if (Terminated() || !Settings().AdditionalOptions.RecentDocuments) return;
  const std::string dir = Location(TQKPaths::RecentDir());
  if (!IsPathAllowed(dir, true)) return;
  // Where the recent folder holds much else, only its list of recent files goes.
  const char* list = SystemLayout().recentList;
  // A named list file is added only if it exists. Without a name, the whole folder is walked.
  if (list)
    list_.AddIfExists(JoinPath(dir, list), grRecentDocuments, fileSystem_);
  else
    CollectTree(dir, grRecentDocuments);
}

void TQKThreadFind::SweepOldUpdateFiles() {
  if (Terminated() || !Settings().AdditionalOptions.OldUpdateFiles) return;
  const SystemSweepLayout& layout = SystemLayout();
  // The uninstall folders are collected before the update folder is checked, so a denied update
  // folder does not keep them.
  if (layout.uninstallPattern) CollectUninstallFolders(layout.uninstallPattern);
  const std::string dir = Location(TQKPaths::UpdateDownloadDir());
  if (!IsPathAllowed(dir, true)) return;
  if (!layout.updateDownloadPattern) {
    CollectTree(dir, grOldUpdateFiles);
    return;
  }
  CollectPattern(dir, grOldUpdateFiles, layout.updateDownloadPattern);
  // The partial folder's name is judged on its own as "/name" against the exceptions before its
  // tree is walked.
  if (layout.updatePartial &&
      IsPathAllowed(std::string(1, kPathSeparator) + layout.updatePartial, false))
    CollectTree(JoinPath(dir, layout.updatePartial), grOldUpdateFiles);
}

void TQKThreadFind::CollectUninstallFolders(const char* pattern) {
  const std::string windows = Location(TQKPaths::WindowsDir());
  if (!IsPathAllowed(windows, true)) return;
  auto reader = fileSystem_.OpenDirectory(windows);
  if (!reader) return;
  std::unique_ptr<DirectoryReader> folder;
  EntryInfo info;
  std::string_view name;
  EntryType type;
  while (reader->Next(name, type)) {
    // Directory exceptions are matched against the bare entry name, not the full path.
    if (type == EntryType::Directory && FitsPattern(pattern, name) &&
        !MatchesAny(directoryExceptions_, name) &&
        reader->OpenChild(name.data(), folder, info) == OpenResult::Opened) {
      // The folder itself goes too: the delete thread empties it first, then removes it.
      std::string path = JoinPath(windows, std::string(name));
      list_.Add(path, 0, kKindDirectory, grOldUpdateFiles, info, reader->Info());
      WalkReader(*folder, path, CollectRules(grOldUpdateFiles));
    }
    // Termination is checked after each entry, so a stop takes effect between folders rather than
    // only at the end of the listing.
    if (Terminated()) break;
  }
}

void TQKThreadFind::SweepSystemLog() {
  if (Terminated() || !Settings().AdditionalOptions.SystemLog) return;
  WalkRules rules = CollectRules(grSystemLog);
  // Where services expect their log folders and their live logs, only rotated logs go.
  if (SystemLayout().rotatedLogsOnly) {
    // Only rotated logs are taken, and directories are not recorded, so the log folders themselves
    // stay in place.
    rules.files = FileRule::RotatedLogs;
    rules.recordDirectories = false;
  }
  const std::string dir = Location(TQKPaths::SystemLogDir());
  if (IsPathAllowed(dir, true)) WalkFrom(dir, rules);
}
