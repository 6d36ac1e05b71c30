#include "platform/linux/mount_info.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/path_text.h"

namespace {

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// "\ooo" with a value that fits a byte, as the kernel writes it.
bool IsEscapeAt(const std::string& field, size_t i) {
  return field[i] == '\\' && i + 3 < field.size() && field[i + 1] <= '3' &&
         IsOctalDigit(field[i + 1]) && IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3]);
}

// The space-separated fields of one line.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

bool ParseId(const std::string& text, int& id) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0) return false;
  id = static_cast<int>(value);
  return true;
}

// One line: "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue".
// The optional fields between the mount options and "-" may be absent or many.
bool ParseLine(const std::string& line, MountRecord& record) {
  const std::vector<std::string> f = Fields(line);
  size_t separator = 6;
  while (separator < f.size() && f[separator] != "-") ++separator;
  if (separator + 2 >= f.size()) return false;
  if (!ParseId(f[0], record.mountId) || !ParseId(f[1], record.parentId)) return false;
  record.device = f[2];
  record.root = UnescapeMountField(f[3]);
  record.mountPoint = UnescapeMountField(f[4]);
  record.fsType = UnescapeMountField(f[separator + 1]);
  record.source = UnescapeMountField(f[separator + 2]);
  return true;
}

}  // namespace

std::string UnescapeMountField(const std::string& field) {
  std::string text;
  text.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (IsEscapeAt(field, i)) {
      text += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

std::vector<MountRecord> ParseMountInfo(const std::string& text) {
  std::vector<MountRecord> records;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    MountRecord record;
    if (ParseLine(line, record)) records.push_back(record);
  }
  return records;
}

namespace {

// A mount hides itself when another one is stacked on it (a child at its own mount point);
// a child hides a sibling mounted below it, and of two siblings at one point the later wins.
bool IsCovered(const std::vector<MountRecord>& mounts, size_t index) {
  const MountRecord& self = mounts[index];
  for (size_t other = 0; other < mounts.size(); ++other) {
    const MountRecord& m = mounts[other];
    if (other == index) continue;
    if (m.parentId == self.mountId && m.mountPoint == self.mountPoint) return true;
    if (m.parentId != self.parentId || !PathIsAtOrBelow(self.mountPoint, m.mountPoint))
      continue;
    if (m.mountPoint != self.mountPoint || other > index) return true;
  }
  return false;
}

}  // namespace

std::vector<MountRecord> VisibleMounts(const std::vector<MountRecord>& mounts) {
  std::map<int, size_t> indexOf;
  for (size_t i = 0; i < mounts.size(); ++i) indexOf[mounts[i].mountId] = i;

  // Parents come before their children in the table, but a moved mount may not: resolve
  // each record's visibility through its parent chain, remembering the answers.
  std::vector<int> state(mounts.size(), -1);  // -1 unknown, 0 hidden, 1 visible
  auto visible = [&](size_t start) {
    std::vector<size_t> chain;
    for (size_t i = start; state[i] < 0;) {
      chain.push_back(i);
      const auto parent = indexOf.find(mounts[i].parentId);
      if (parent == indexOf.end() || parent->second == i || chain.size() > mounts.size()) break;
      i = parent->second;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const auto parent = indexOf.find(mounts[*it].parentId);
      const bool parentVisible = parent == indexOf.end() || parent->second == *it ||
                                 state[parent->second] != 0;
      state[*it] = parentVisible && !IsCovered(mounts, *it) ? 1 : 0;
    }
    return state[start] == 1;
  };

  std::vector<MountRecord> reached;
  for (size_t i = 0; i < mounts.size(); ++i)
    if (visible(i)) reached.push_back(mounts[i]);
  return reached;
}
