// Writing a whole text to a descriptor.
#pragma once

#include <string>

// Writes all of `bytes` to `fd`, going on after short writes and interrupted calls; false
// (errno says why) when a write fails or writes nothing.
bool WriteAll(int fd, const std::string& bytes);
