// The check that what a removal is about to act on is what the search found: the folder it
// holds and the entry in it have the identity that was seen, and an entry owned by a system
// account was found in a system location on purpose.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/os_error.h"
#include "platform/remover.h"

struct SeenRule {
  const SeenEntry& seen;
  unsigned uidMin;  // the first user id of a normal account

  // Whether the folder `device`, `inode` (that of the held folder) is the folder that was seen.
  bool IsSeenFolder(dev_t device, ino_t inode) const;
  // Ok when `entry` (the attributes of the entry, or of a handle opened on it) is the entry
  // that was seen and no rule refuses it; else the error to report for `path`.
  OsError Check(const struct stat& entry, const std::string& path) const;
};

// The failure of an entry or folder that is no longer what the search saw (ESTALE).
OsError ChangedError(const std::string& path);
// Whether `error` is a refusal by the system-account rule.
bool IsRuleRefusal(const OsError& error);
