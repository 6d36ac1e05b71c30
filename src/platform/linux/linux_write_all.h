// Writing a whole text to a descriptor.
#pragma once

#include <string_view>

// Writes all of `bytes` to `fd`, going on after short writes and interrupted calls; false
// (errno says why) when a write fails or writes nothing.
bool WriteAll(int fd, std::string_view bytes);
