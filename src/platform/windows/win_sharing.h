// Whether another process has a file open in a way that keeps it from being removed.
#pragma once

#include <string>

// Opening the entry at `path` (not followed) without sharing fails with a sharing violation.
// A missing entry, or one this process may not open, is not held.
bool OpenWithoutSharingRefused(const std::string& path);
