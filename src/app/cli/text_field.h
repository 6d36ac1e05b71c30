// Text fields of the command-line program's tab-separated output.
#pragma once

#include <string>
#include <string_view>

// `text` with each tab, line feed and backslash written as \t, \n and \\, and every other
// control character (0x00 to 0x1F, 0x7F: carriage return, escape, ...) as \xHH, so that a
// field never breaks the line or the column it stands in, nor talks to the terminal. Where the
// backslash is the path separator (Windows) it stays as it is: names there can hold no
// control character, so a path reads unambiguously without it.
std::string EscapeField(std::string_view text);
// EscapeField(text) appended to `out`.
void AppendEscapedField(std::string& out, std::string_view text);
