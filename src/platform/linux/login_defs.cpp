#include "platform/linux/login_defs.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr uint32_t kDefaultUidMin = 1000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The setting's value of one line "NAME VALUE", or an empty view when the line sets another
// name or is a comment.
std::string_view ValueOf(std::string_view line, std::string_view name) {
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (line.compare(at, name.size(), name) != 0) return {};
  at += name.size();
  if (at >= line.size() || !IsBlank(line[at])) return {};
  while (at < line.size() && IsBlank(line[at])) ++at;
  size_t end = at;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != '\r') ++end;
  return line.substr(at, end - at);
}

bool ParseUid(std::string_view text, uint32_t& uid) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return false;
  uid = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

uint32_t ParseUidMin(std::string_view loginDefs) {
  uint32_t uid = kDefaultUidMin;
  size_t start = 0;
  while (start < loginDefs.size()) {
    size_t end = loginDefs.find('\n', start);
    if (end == std::string_view::npos) end = loginDefs.size();
    // The last setting wins, as the shadow suite reads the file.
    uint32_t value;
    if (ParseUid(ValueOf(loginDefs.substr(start, end - start), "UID_MIN"), value)) uid = value;
    start = end + 1;
  }
  return uid;
}

uint32_t SystemUidLimit() {
  static const uint32_t limit = [] {
    std::ifstream in("/etc/login.defs");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseUidMin(text.str());
  }();
  return limit;
}
