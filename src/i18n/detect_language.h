// The language code of the environment, for the message catalogs.
#pragma once

#include <string>

// "LANG" when set and not empty; else the user's locale as language_COUNTRY when both parts
// are two letters ("no" becomes "nb"); else "C". The code always ends before its first ".".
std::string DetectLanguage();
