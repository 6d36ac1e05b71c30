// Where the running program and the files it ships lie. On Linux the resources lie next to
// the executable in the build tree and in ../share/sweepline relative to the executable's
// folder once installed (/usr/bin/sweepline finds them in /usr/share/sweepline).
#pragma once

#include <string>

// The folder of the running executable, absolute, without a trailing separator ("/" when the
// executable lies in the root). Empty when the system can't tell. Any thread may call it.
std::string ExecutableDir();

// The path of the resource `name` (a file or folder name such as "vovorovo.dll" or
// "locale"): the first of <executable folder>/name and <executable folder>/../share/sweepline/
// name that exists. When neither exists, the first one, so that an error can name where the
// resource was expected. Any thread may call it; nothing is cached.
std::string ResourcePath(const std::string& name);
