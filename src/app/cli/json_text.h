// JSON text of the command-line program's documents.
#pragma once

#include <string>
#include <string_view>

// `bytes` as a JSON string literal, quotes included. Valid UTF-8 is kept as it is; each byte
// that is not part of a valid UTF-8 sequence is written as the escape \udcXX (XX its value),
// as Python's "surrogateescape" decodes it, so that every path can be told apart and
// restored. Control characters are escaped.
std::string JsonString(std::string_view bytes);
// What JsonString(bytes) writes between its quotes, appended to `out`.
void AppendJsonText(std::string& out, std::string_view bytes);
