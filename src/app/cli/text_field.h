// Text fields of the command-line program's tab-separated output.
#pragma once

#include <string>

// `text` with each tab, line feed and backslash written as \t, \n and \\, so that a field
// never breaks the line or the column it stands in.
std::string EscapeField(const std::string& text);
