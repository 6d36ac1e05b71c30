#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/desktop.h"
#include "platform/linux/volume_label.h"

namespace fs = std::filesystem;

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// Decodes the kernel's "\ooo" escapes of a mountinfo field.
std::string MountInfoField(const std::string& field) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
        IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
      text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

// Decodes udev's "\xHH" escapes of a by-label link name.
std::string UdevName(const std::string& name) {
  std::string text;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size() && HexDigit(name[i + 2]) >= 0 &&
        HexDigit(name[i + 3]) >= 0) {
      text += static_cast<char>(HexDigit(name[i + 2]) * 16 + HexDigit(name[i + 3]));
      i += 3;
    } else {
      text += name[i];
    }
  }
  return text;
}

// The source of the last mount at `root` in `mountInfo`, or "".
std::string MountSource(const std::string& root, const std::string& mountInfo) {
  std::istringstream lines(mountInfo);
  std::string line, source;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(fields),
                                   std::istream_iterator<std::string>()};
    size_t separator = 6;
    while (separator < words.size() && words[separator] != "-") ++separator;
    if (separator + 2 >= words.size() || MountInfoField(words[4]) != root) continue;
    source = MountInfoField(words[separator + 2]);
  }
  return source;
}

}  // namespace

std::string VolumeLabelIn(const std::string& root, const std::string& mountInfo,
                          const std::string& byLabelFolder) {
  const std::string source = MountSource(root, mountInfo);
  std::error_code error;
  if (source.empty() || source[0] != '/') return std::string();
  const fs::path device = fs::canonical(source, error);
  if (error) return std::string();
  for (fs::directory_iterator it(byLabelFolder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code linkError;
    if (fs::canonical(it->path(), linkError) == device && !linkError)
      return UdevName(it->path().filename().string());
  }
  return std::string();
}

std::string VolumeLabel(const std::string& root) {
  std::ifstream in("/proc/self/mountinfo");
  const std::string mountInfo((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
  return VolumeLabelIn(root, mountInfo, "/dev/disk/by-label");
}
