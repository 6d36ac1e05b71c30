// Text fields of the command-line program's tab-separated output.
#pragma once

#include <string>

// `text` with each tab, line feed and backslash written as \t, \n and \\, so that a field
// never breaks the line or the column it stands in. Where the backslash is the path separator
// (Windows) it stays as it is: names there can hold neither a tab nor a line feed, so a path
// reads unambiguously without it.
std::string EscapeField(const std::string& text);
