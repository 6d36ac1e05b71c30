// How a tree walk (TreeWalk) treats what it meets: the rules of one sweep's walk.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Masks.h"
#include "engine/mask_set.h"
#include "engine/trash_folders.h"
#include "platform/file_system.h"
#include "platform/held_files.h"
#include "platform/listening_sockets.h"

// Which files a walk looks at closer.
enum class FileRule : uint8_t {
  Ordinary,     // every file
  SearchMasks,  // those a search mask matches, numbered archive parts aside
  RotatedLogs,  // rotated logs (IsRotatedLogName)
  JournalArchives,  // journal files the journal service closed (IsJournalArchiveName)
  Patterns,     // files whose names fit one of rules.patterns (FitsPattern)
};

// How one walk treats what it meets.
struct WalkRules {
  uint8_t group = 0;
  FileRule files = FileRule::Ordinary;
  bool recordDirectories = true;
  bool skipSystemAccounts = false;  // files of system accounts are left alone
  bool skipOtherUsers = false;      // entries of other users are left alone
  const TQKArrayMasks* keepAtTop = nullptr;  // names left alone in the walked folder itself
  // Entries touched later (EntryInfo::touched, seconds since 1970) stay, and so does every
  // folder above them; 0: none.
  int64_t keepChangedAfter = 0;
  // A folder below the walked one that holds one of these sockets is in use: nothing in it
  // is taken. Null: none.
  const ListeningSockets* listening = nullptr;
  bool enterTrash = false;  // trash folders are walked (the trash sweep alone)
  // Files and folders that a running process holds open or locked stay. With
  // `heldKeepsTopFolder` nothing goes of the folder of the walked one that holds them.
  const HeldFiles* held = nullptr;
  bool heldKeepsTopFolder = false;
  // FileRule::Patterns: the names that go (FitsPattern).
  const std::vector<const char*>* patterns = nullptr;
  // The search's own lists, which must outlive the walk: folders never entered, with
  // everything below them (null: none); the masks of FileRule::SearchMasks; the trash
  // folders passed by unless enterTrash (null: none).
  const TQKArrayMasks* directoryExceptions = nullptr;
  const TMaskSet* searchMasks = nullptr;
  const TrashFolders* trash = nullptr;
};

// Whether the walk under `rules` looks closer at the file `name` of type `type`: its name and
// type fit the file rule. Safe to call from several threads.
bool WantsFile(std::string_view name, EntryType type, const WalkRules& rules);

// Whether `name` is that of a rotated log: it ends in ".<digits>", ".gz", ".xz", ".bz2",
// ".old" or "-YYYYMMDD" (this one optionally followed by ".gz", ".xz" or ".bz2"), after at
// least one other character.
bool IsRotatedLogName(std::string_view name);

// Whether `name` is that of a journal file the journal service no longer writes: archived
// ("system@<ids>.journal", "user-1000@<ids>.journal") or set aside as corrupt ("*.journal~").
bool IsJournalArchiveName(std::string_view name);

// Whether `name` fits `pattern` ("*" any run of characters, "?" one UTF-8 character),
// comparing bytes exactly.
bool FitsPattern(std::string_view pattern, std::string_view name);
