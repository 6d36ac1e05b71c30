// The variables of the environment that name base folders, as the program takes them: as
// any user when they are set, and as root only when they name a folder root can trust
// (linux_owned_way.h). Started as root with another user's environment (a `sudo -E`, a desktop
// that keeps HOME), the program must not take that user's folders for its own.
#pragma once

#include <string>
#include <vector>

#include "platform/system_locations.h"

// The variables that name base folders, in the order the program reports them.
const std::vector<const char*>& BaseFolderVariables();

// The value of the variable `name` as the program takes it: "" when it is unset or empty,
// and as root also when it names a folder root does not trust.
std::string BaseFolderVariable(const char* name);
