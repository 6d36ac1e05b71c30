// The way down to a folder, walked from "/" without following links, and who owns each
// folder on it. Root takes the folders its environment names, and every user the locations
// the sweeps derive, only when this walk says they are where they claim to be.
#pragma once

#include <sys/types.h>

#include <string>

// Whether root takes the folder `path` that a variable of its environment names: Trusted
// when it is an absolute path of real folders from "/" on, none of them a link or "." or "..",
// each owned by root; else the first reason found on the way down.
enum class FolderTrust { Trusted, NotAbsolute, DotComponent, NotAFolder, Link, NotOwnedByRoot };
FolderTrust RootTrustOf(const std::string& path);

// Whether every folder of the absolute `path` is reached from "/" without following a link or
// taking a "." or "..", and each folder at or below `ownedFrom` (every folder when `path` is
// not below it; "/" itself never) is owned by `user` or root. False when a folder on the way
// is missing or cannot be opened.
bool IsOwnedWay(const std::string& path, const std::string& ownedFrom, uid_t user);
