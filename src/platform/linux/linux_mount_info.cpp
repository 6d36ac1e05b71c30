#include "platform/linux/linux_mount_info.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/path_text.h"
#include "platform/whole_file.h"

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

// Path lookup over a mount table. A lookup crosses from a mount into the child mounted on the
// folder it reaches; a mount stacked on another is the child mounted on that one's root.
class MountTree {
 public:
  explicit MountTree(const std::vector<MountRecord>& mounts)
      : mounts_(mounts), reaches_(mounts.size(), kUnknown) {
    for (size_t i = 0; i < mounts.size(); ++i) indexOf_[mounts[i].mountId] = i;
  }

  // A lookup of the mount point ends in this mount: it gets there and nothing is stacked on it.
  bool IsVisible(size_t i) { return Reaches(i) && !HasStackedChild(i); }

 private:
  enum : int { kUnknown = -1, kNo = 0, kYes = 1, kBusy = 2 };

  // A lookup of the mount point gets to the folder this mount is mounted on.
  bool Reaches(size_t i) {
    if (reaches_[i] == kBusy) return false;  // a loop in a damaged table
    if (reaches_[i] != kUnknown) return reaches_[i] == kYes;
    reaches_[i] = kBusy;
    bool reaches = true;
    const auto parent = indexOf_.find(mounts_[i].parentId);
    if (parent != indexOf_.end() && parent->second != i) {
      const size_t p = parent->second;
      const bool onParentsRoot = mounts_[i].mountPoint == mounts_[p].mountPoint;
      reaches = !IsHiddenBySibling(i) && Reaches(p) && (onParentsRoot || !HasStackedChild(p));
    }
    reaches_[i] = reaches ? kYes : kNo;
    return reaches;
  }

  bool HasStackedChild(size_t i) const {
    for (size_t c = 0; c < mounts_.size(); ++c)
      if (c != i && mounts_[c].parentId == mounts_[i].mountId &&
          mounts_[c].mountPoint == mounts_[i].mountPoint)
        return true;
    return false;
  }

  // A sibling mounted on a folder above this mount point, or a later one on the same folder.
  bool IsHiddenBySibling(size_t i) const {
    for (size_t s = 0; s < mounts_.size(); ++s) {
      if (s == i || mounts_[s].parentId != mounts_[i].parentId) continue;
      if (!PathIsAtOrBelow(mounts_[i].mountPoint, mounts_[s].mountPoint)) continue;
      if (mounts_[s].mountPoint != mounts_[i].mountPoint || s > i) return true;
    }
    return false;
  }

  const std::vector<MountRecord>& mounts_;
  std::map<int, size_t> indexOf_;
  std::vector<int> reaches_;
};

}  // namespace

std::vector<MountRecord> VisibleMounts(const std::vector<MountRecord>& mounts) {
  MountTree tree(mounts);
  std::vector<MountRecord> reached;
  for (size_t i = 0; i < mounts.size(); ++i)
    if (tree.IsVisible(i)) reached.push_back(mounts[i]);
  return reached;
}

std::vector<MountRecord> ReadMountTable() {
  std::string table;
  if (ReadFileBytes("/proc/self/mountinfo", table).Failed()) return {};
  return ParseMountInfo(table);
}
