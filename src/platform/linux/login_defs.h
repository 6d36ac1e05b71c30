// The first user id of ordinary accounts, from the shadow suite's /etc/login.defs.
#pragma once

#include <cstdint>
#include <string_view>

// The value of the UID_MIN setting in the text of a login.defs file; 1000 when the text does
// not set it or sets it to something that is not a number.
uint32_t ParseUidMin(std::string_view loginDefs);

// ParseUidMin of /etc/login.defs (1000 when the file cannot be read), read once per process.
// Any thread.
uint32_t SystemUidLimit();
