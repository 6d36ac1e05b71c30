// The machine-wide registry, read only.
#pragma once

#include <string>

// Whether the key `key` below HKEY_LOCAL_MACHINE can be opened for reading (nothing is
// created; the process's default view) and, with `needDefault`, holds a non-empty string as
// its default (unnamed) value. Any failure reads as absent. Any thread may call it.
bool MachineKeyPresent(const std::string& key, bool needDefault);
