// The user's regional settings.
#pragma once

#include <string>

// The decimal separator of the user's number format (on Linux the LC_NUMERIC locale the
// environment names: LC_ALL, LC_NUMERIC, then LANG); "." when that locale isn't installed.
// Asked afresh on every call; any thread may call it.
std::string UserDecimalSeparator();
