/*
 * Searches for junk files on its own thread. Execute runs Search, which calls the sweeps in a
 * fixed order and stops between groups of them once terminated, and then posts WM_SEARCH_DONE. The
 * constructor compiles the configured masks and keep lists into mask sets that every sweep and
 * tree walk reads. The destructor frees those sets only after the thread has stopped. Finds reach
 * the shared file list through Add and list_.Add, and IsPathAllowed decides which paths may be
 * searched at all.
 */
#include "engine/qk_thread_find.h"

#include "engine/own_temp_entries.h"
#include "engine/tree_walk.h"
#include "platform/path_text.h"
#include "platform/system_locations.h"
#include "system/desktop_junk.h"
#include "system/qk_paths.h"

namespace {

// Names of a running desktop's sessions that the temporary folders hold: X11 lock and socket
// folders, authority files, agents' sockets and services' private folders. Left alone at the
// top of every temporary folder (docs/cleaning-locations.md).
const TStringList kTempKeepList = {
    ".X11-unix", ".ICE-unix", ".XIM-unix", ".font-unix", ".Test-unix", ".X*-lock",
    "xauth*",    ".xauth*",   "ksocket-*", "ssh-*",      "systemd-private-*",
    "tmux-*",    "pulse-*",   "dbus-*",    "krb5cc*",
};

}  // namespace

TQKThreadFind::TQKThreadFind(TQKThreadOwner& owner, const TQKConfig& config, TQKFileList& list,
                             FileSystem& fileSystem)
    : TQKThread(owner), config_(config), list_(list), fileSystem_(fileSystem), trash_(fileSystem) {
  // The raw masks are built first, because the mask set below is made from searchMasks_.
  BuildMasks(searchMasks_, config.Settings.FileSearchMasks);
  searchMaskSet_ = TMaskSet(searchMasks_);
  BuildMasks(directoryExceptions_, config.Settings.Exceptions.DirectoryMasks);
  TStringList keep = kTempKeepList;
  // The program's own temporary entries join the fixed keep list.
  for (std::string& own : OwnTempEntries()) keep.push_back(std::move(own));
  BuildMasks(tempKeepList_, keep);
  TStringList cacheKeep = config.Settings.AdditionalOptions.ApplicationCacheKeepList;
  // Cache names that DesktopJunkPlacesNow lists as swept elsewhere are added to the configured
  // cache keep list.
  for (std::string& name : DesktopJunkPlacesNow().cachesSweptElsewhere)
    cacheKeep.push_back(std::move(name));
  BuildMasks(cacheKeepList_, cacheKeep);
}

TQKThreadFind::~TQKThreadFind() {
  // TerminateAndWait must come first, because the running thread reads these mask sets.
  TerminateAndWait();
  FreeMasks(searchMasks_);
  FreeMasks(directoryExceptions_);
  FreeMasks(tempKeepList_);
  FreeMasks(cacheKeepList_);
}

void TQKThreadFind::Execute() {
  Search();
  // An empty current path tells the owner that nothing is being searched any more.
  if (Terminated()) SendCurrentPath(std::string());
  PostMessage(WM_SEARCH_DONE);
}

void TQKThreadFind::Search() {
  if (!Terminated()) SweepSearchMasks();
  if (!Terminated()) {
    SweepInternetExplorer();
    SweepFirefox();
    SweepOpera();
    SweepSafari();
    SweepChrome();
  }
  if (!Terminated()) {
    SweepTemporaryDirectory();
    SweepRecentDocuments();
    SweepRecycleBins();
    SweepOldUpdateFiles();
    SweepSystemLog();
  }
  if (!Terminated()) {
    SweepJournalArchives();
    SweepThumbnails();
    SweepCrashReports();
    SweepApplicationCaches();
  }
}

bool TQKThreadFind::IsPathAllowed(const std::string& path, bool checkDrive) const {
  // An empty drive list refuses every path. So does an empty path, which Location returns for an
  // empty input.
  if (path.empty() || Settings().Drives.Entries.empty()) return false;
  if (checkDrive && !IsOnTickedDrive(path)) return false;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find(kPathSeparator, start);
    if (end == std::string::npos) end = path.size();
    // Each non-empty component is matched on its own. For example, "/home/u/.cache/x" is checked
    // as home, u, .cache and x, and any match refuses the whole path.
    if (end > start &&
        MatchesAny(directoryExceptions_, std::string_view(path).substr(start, end - start)))
      return false;
    start = end + 1;
  }
  return true;
}

bool TQKThreadFind::IsOnTickedDrive(const std::string& path) const {
  const std::string root = TQKPaths::DriveOf(path);
  if (root.empty()) return false;
  for (const TQKDriveEntry& drive : Settings().Drives.Entries)
    if (drive.Ticked && SamePathText(drive.Letter, root)) return true;
  return false;
}

std::string TQKThreadFind::Location(const std::string& path) {
  // An empty path stays empty, so IsPathAllowed later rejects it.
  return path.empty() ? path : SweepLocation(path, TQKPaths::HomeDir());
}

void TQKThreadFind::CollectTree(const std::string& dir, uint8_t group) {
  WalkFrom(dir, CollectRules(group));
}

void TQKThreadFind::WalkFrom(const std::string& dir, const WalkRules& rules) {
  auto reader = fileSystem_.OpenDirectory(dir);
  if (reader) WalkReader(*reader, dir, rules);
}

void TQKThreadFind::WalkReader(DirectoryReader& dir, const std::string& path,
                               const WalkRules& rules) {
  // The rules are copied, and the shared exception, mask and trash pointers are set on the copy,
  // so every walk uses them.
  WalkRules searchRules = rules;
  searchRules.directoryExceptions = &directoryExceptions_;
  searchRules.searchMasks = &searchMaskSet_;
  searchRules.trash = &trash_;
  TreeWalk(fileSystem_, *this, searchRules).Run(dir, path);
}

bool TQKThreadFind::Add(std::string_view path, int64_t size, uint8_t kind, uint8_t group,
                        const EntryInfo& entry, const EntryInfo& folder) {
  return list_.Add(path, size, kind, group, entry, folder);
}

TQKThreadFind::WalkRules TQKThreadFind::CollectRules(uint8_t group) {
  WalkRules rules;
  rules.group = group;
  return rules;
}

void TQKThreadFind::CollectPattern(const std::string& dir, uint8_t group,
                                   std::string_view pattern) {
  auto reader = fileSystem_.OpenDirectory(dir);
  if (!reader) return;
  std::string path = dir;
  // path holds dir plus a separator. Each hit appends its name, and resize(base) cuts the name off
  // again for the next hit.
  if (path.back() != kPathSeparator) path += kPathSeparator;
  const size_t base = path.size();
  std::string_view name;
  EntryType type;
  EntryInfo info;
  while (reader->Next(name, type)) {
    if ((type == EntryType::File || type == EntryType::Link) && FitsPattern(pattern, name) &&
        reader->Stat(name.data(), info) && info.type == type && !info.readOnly) {
      if (reader->MayRemove(info)) {
        path.append(name);
        list_.Add(path, info.size, kKindFile, group, info, reader->Info());
        path.resize(base);
      } else {
        // Entries the current user may not remove are only counted, by size.
        list_.NoteNeedsAdmin(info.size);
      }
    }
    if (Terminated()) break;
  }
}

// Glob match in which '*' takes any run of characters and '?' takes one character. Every other
// pattern byte must equal the name byte exactly. On a mismatch, the match resumes just after the
// latest '*', with that star taking one more character of name.
bool FitsPattern(std::string_view pattern, std::string_view name) {
  // One character of `name` at `at`: a whole UTF-8 sequence (continuation bytes follow it).
  auto characterEnd = [&](size_t at) {
    ++at;
    while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
    return at;
  };
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;  // resume point after the latest "*"
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = ++p;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = characterEnd(n);
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP;
      // Example: "History*" against "History-journal". The star is read at n 7, and each mismatch
      // past the pattern's end moves starN on by one character until name is used up. p then
      // equals the pattern size, so the name fits.
      n = starN = characterEnd(starN);
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
