// Reading a whole file at once.
#pragma once

#include <string>

#include "platform/os_error.h"

// Reads the whole file at `path` into `bytes` (replacing what it held). Returns the error of
// the call that failed ("open" or "read"; a folder fails to read), else OsError::Ok(). On
// failure `bytes` is empty. Any thread may call it.
OsError ReadFileBytes(const std::string& path, std::string& bytes);
