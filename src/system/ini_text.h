// INI documents read in memory, the way the branding file is read.
#pragma once

#include <string>
#include <vector>

// Looks `key` up in `section` of the INI document made of `lines`. Every line is stripped of
// leading and trailing blanks and control characters; empty lines and lines beginning with
// ";" are skipped; "[name]" opens a section; inside a section "key=value" defines a key (key
// and value stripped, the value is everything after the first "="), a line without "=" is a
// key without value; lines before the first section are ignored. Section and key names match
// without regard to ASCII letter case; only the keys under the last header of a section
// count, and the last occurrence of a key in it wins. Returns whether the key was found and
// puts its value into `value`.
bool FindIniValue(const std::vector<std::string>& lines, const std::string& section,
                  const std::string& key, std::string& value);
