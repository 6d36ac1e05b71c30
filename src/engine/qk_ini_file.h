// A read-only INI file (Firefox's profiles.ini) with the lookup rules of the classic
// profile-string functions: section and key names compared without regard to ASCII case,
// the first section and the first key of a name win, blanks around names and values are
// ignored, and one pair of matching quotes around a value is removed.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TQKIniFile {
 public:
  // Reads `fileName`. A missing or unreadable file, or one larger than 1 MiB, reads as empty.
  explicit TQKIniFile(const std::string& fileName);

  // The value of `key` in `section`, or `fallback` when either is absent.
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& fallback) const;
  // The value as a decimal integer (an optional sign, then digits), or `fallback` when it is
  // absent or not such a number.
  long ReadInteger(std::string_view section, std::string_view key, long fallback) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
  };
  std::vector<Section> sections_;
};
