// The desktop's own junk: the journal service's archived and corrupt files, the thumbnail
// cache, crash reports and the applications' caches. Each location is walked by the same
// rules as the system locations (no link followed, the drive ticks and directory exceptions
// judged first); what a running process holds stays.
#include "engine/qk_thread_find.h"
#include "platform/path_text.h"
#include "system/desktop_junk.h"

namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool IsJournalArchiveName(std::string_view name) {
  constexpr std::string_view kJournal = ".journal";
  constexpr std::string_view kSetAside = ".journal~";
  if (name.size() > kSetAside.size() && EndsWith(name, kSetAside)) return true;
  if (name.size() <= kJournal.size() || !EndsWith(name, kJournal)) return false;
  const size_t at = name.find('@');
  return at != std::string_view::npos && at > 0 && at < name.size() - kJournal.size() - 1;
}

const HeldFiles& TQKThreadFind::Held() {
  if (!held_) held_ = HeldFiles::Now();
  return *held_;
}

TQKThreadFind::WalkRules TQKThreadFind::AgedFileRules(uint8_t group) {
  WalkRules rules = CollectRules(group);
  rules.recordDirectories = false;
  rules.keepChangedAfter = MinimumAgeLimit();
  rules.held = &Held();
  return rules;
}

// Only files the journal service has closed: never system.journal or user-<uid>.journal,
// never a file a process holds. As a normal user the "Needs administrator" sum counts them.
void TQKThreadFind::SweepJournalArchives() {
  if (Terminated() || !Settings().AdditionalOptions.JournalArchives) return;
  WalkRules rules = CollectRules(grJournalArchives);
  rules.files = FileRule::JournalArchives;
  rules.recordDirectories = false;
  rules.held = &Held();
  for (const std::string& folder : DesktopJunkPlacesNow().journals) {
    const std::string dir = Location(folder);
    if (IsPathAllowed(dir, true)) WalkFrom(dir, rules);
    if (Terminated()) return;
  }
}

// The thumbnails' files past the minimum age; the size folders stay.
void TQKThreadFind::SweepThumbnails() {
  if (Terminated() || !Settings().AdditionalOptions.Thumbnails) return;
  const DesktopJunkPlaces places = DesktopJunkPlacesNow();
  WalkRules rules = AgedFileRules(grThumbnails);
  if (!places.thumbnailPatterns.empty()) {
    rules.files = FileRule::Patterns;
    rules.patterns = &places.thumbnailPatterns;
  }
  const std::string dir = Location(places.thumbnails);
  if (IsPathAllowed(dir, true)) WalkFrom(dir, rules);
}

void TQKThreadFind::SweepCrashReports() {
  if (Terminated() || !Settings().AdditionalOptions.CrashReports) return;
  const WalkRules rules = AgedFileRules(grCrashReports);
  for (const std::string& folder : DesktopJunkPlacesNow().crashReports) {
    const std::string dir = Location(folder);
    if (IsPathAllowed(dir, true)) WalkFrom(dir, rules);
    if (Terminated()) return;
  }
}

// The contents of the cache folder but what the keep-list names, what other sweeps take, the
// young and every top folder in which a process holds a file.
void TQKThreadFind::SweepApplicationCaches() {
  if (Terminated() || !Settings().AdditionalOptions.ApplicationCaches) return;
  const std::string dir = Location(DesktopJunkPlacesNow().applicationCaches);
  if (!IsPathAllowed(dir, true)) return;
  WalkRules rules = CollectRules(grApplicationCaches);
  rules.keepAtTop = &cacheKeepList_;
  rules.keepChangedAfter = MinimumAgeLimit();
  rules.skipOtherUsers = true;
  rules.held = &Held();
  rules.heldKeepsTopFolder = true;
  WalkFrom(dir, rules);
}
