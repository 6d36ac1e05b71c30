// The language code of the environment, for the message catalogs.
#pragma once

#include <string>

// "LANG" when set and not empty; else the user's locale for messages (on Linux LC_ALL, then
// LC_MESSAGES) as language_COUNTRY when both parts are two letters ("no" becomes "nb"); else
// "C". The code always ends before its first ".". Any thread may call it.
std::string DetectLanguage();
