// What the program says about the variables of its environment that it does not take
// (IgnoredEnvironment in platform/system_locations.h): the command-line program prints it, the
// window programs show it in their status.
#pragma once

#include <string>
#include <vector>

// One sentence per variable ignored now, in the current language: "As root, HOME is not
// used: it is not owned by root". None when every variable is taken (always as an ordinary
// user, and on Windows).
std::vector<std::string> EnvironmentWarnings();
