// The directory walk under every sweep that goes into subfolders. It is the hot path of the
// file-mask sweep: one path buffer per walk, a lookup only for entries that will be recorded
// (or whose owner decides), and the current folder offered to the owner only when it asks.
#include "engine/qk_thread_find.h"

#include "platform/path_text.h"

void TQKThreadFind::WalkFrom(const std::string& dir, const WalkRules& rules) {
  auto reader = FileSystem::Default().OpenDirectory(dir);
  if (!reader) return;
  std::string path = dir;
  if (path.back() != kPathSeparator) path += kPathSeparator;
  path.reserve(4096);
  Walk(*reader, path, rules, true);
}

bool TQKThreadFind::Walk(DirectoryReader& dir, std::string& path, const WalkRules& rules,
                         bool top) {
  const size_t base = path.size();
  bool keptYoung = false;
  std::string_view name;
  EntryType type;
  while (dir.Next(name, type)) {
    if (!(top && rules.keepAtTop && MatchesAny(*rules.keepAtTop, name))) {
      if (type == EntryType::Directory)
        keptYoung |= WalkInto(dir, name, path, rules);
      else
        keptYoung |= RecordFile(dir, name, type, path, rules);
      path.resize(base);
    }
    if (Terminated()) break;
  }
  return keptYoung;
}

bool TQKThreadFind::IsYoung(const EntryInfo& info, const WalkRules& rules) {
  return rules.keepChangedAfter != 0 && info.modified > rules.keepChangedAfter;
}

bool TQKThreadFind::WalkInto(DirectoryReader& dir, std::string_view name, std::string& path,
                             const WalkRules& rules) {
  if (MatchesAny(directoryExceptions_, name)) return false;
  std::unique_ptr<DirectoryReader> child;
  EntryInfo info;
  const OpenResult opened = dir.OpenChild(name.data(), child, info);
  if (opened == OpenResult::MountPoint || opened == OpenResult::NotDirectory) return false;
  if (rules.skipOtherUsers && info.otherUser) return false;
  path.append(name);
  const int record = list_.Count();
  bool recorded = false;
  if (rules.recordDirectories) {
    if (dir.MayRemove(info))
      recorded = list_.Add(path, 0, kKindDirectory, rules.group, info, dir.Info());
    else
      list_.NoteNeedsAdmin(0);
  }
  OfferCurrentPath(path);
  if (!child) return false;  // unreadable: nothing below it can be recorded
  path.push_back(kPathSeparator);
  const bool keptYoung = Walk(*child, path, rules, false) || IsYoung(info, rules);
  // A folder goes only with everything in it.
  if (keptYoung && recorded) list_.Withdraw(record);
  return keptYoung;
}

bool TQKThreadFind::RecordFile(DirectoryReader& dir, std::string_view name, EntryType type,
                               std::string& path, const WalkRules& rules) {
  if (type == EntryType::Special) return false;
  switch (rules.files) {
    case FileRule::Ordinary: break;
    case FileRule::SearchMasks:
      if (!MatchesAny(searchMasks_, name)) return false;
      break;
    case FileRule::RotatedLogs:
      if (type != EntryType::File || !IsRotatedLogName(name)) return false;
      break;
  }
  EntryInfo info;
  // The entry may have changed since the directory was read: it must still be what it was.
  if (!dir.Stat(name.data(), info) || info.type != type || info.readOnly) return false;
  if (rules.skipSystemAccounts && info.systemAccount) return false;
  if (rules.skipOtherUsers && info.otherUser) return false;
  if (IsYoung(info, rules)) return true;
  if (!dir.MayRemove(info)) {
    list_.NoteNeedsAdmin(info.size);
    return false;
  }
  path.append(name);
  list_.Add(path, info.size, kKindFile, rules.group, info, dir.Info());
  return false;
}
