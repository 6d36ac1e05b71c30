/*
 * Finds browser profiles from two sources. One reads the numbered ProfileN sections of an INI
 * profile list. The other gathers candidate names from a user-data folder (Default, the "Profile "
 * folders found on disk, and the names the Local State file lists), then keeps each existing,
 * one-level folder once. ChromiumProfilesOf then pairs each kept folder with the path of the same
 * name under the install's cache folder.
 */
#include "system/browser_profiles.h"

#include <algorithm>

#include "platform/browser_folders.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/system_info.h"
#include "platform/whole_file.h"
#include "system/UtilFuncs.h"
#include "system/ini_text.h"

namespace {

// The lines of the list; none when it is missing or not a regular file (a FIFO there must not
// stall the search).
std::vector<std::string> ReadProfileList(const std::string& path) {
  std::string text;
  // KindOf follows links here, so a link that points to a regular file is still read.
  if (SystemInfo::Default().KindOf(path, true) != PathKind::File ||
      ReadFileBytes(path, text).Failed())
    return {};
  return SplitLines(text);
}

std::string IniString(const std::vector<std::string>& lines, const std::string& section,
                      const std::string& key) {
  std::string value;
  return FindIniValue(lines, section, key, value) ? value : std::string();
}

// The value as a decimal integer (an optional sign, then digits); `fallback` when it is
// absent or not such a number.
long IniInteger(const std::vector<std::string>& lines, const std::string& section,
                const std::string& key, long fallback) {
  const std::string text = IniString(lines, section, key);
  // `digits` is the index where the digits start: 1 after a leading sign, else 0.
  const size_t digits = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  // A lone sign or an empty text is refused. At most 9 digits are allowed, so stol cannot
  // overflow: "+12" passes, while "1234567890" gives the fallback.
  if (digits >= text.size() || text.size() - digits > 9) return fallback;
  for (size_t i = digits; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return fallback;
  return std::stol(text);
}

bool IsSafeFolderName(const std::string& name) {
  // Together with the folder check in the caller, this keeps every joined path exactly one level
  // under the user-data folder.
  return !name.empty() && name != "." && name != ".." &&
         name.find(kPathSeparator) == std::string::npos;
}

// The names of the subfolders of `dir` that begin with "Profile ", in the order the folder
// keeps them.
std::vector<std::string> NumberedProfiles(const std::string& dir) {
  std::vector<std::string> names;
  const std::unique_ptr<DirectoryReader> reader = FileSystem::Default().OpenDirectory(dir);
  if (!reader) return names;
  std::string_view name;
  EntryType type;
  while (reader->Next(name, type))
    if (type == EntryType::Directory && name.rfind("Profile ", 0) == 0) names.emplace_back(name);
  // The order comes from this sort, which is by bytes, so "Profile 10" comes before "Profile 2".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<FirefoxProfileEntry> FirefoxProfileEntries(const std::string& iniPath) {
  const std::vector<std::string> lines = ReadProfileList(iniPath);
  std::vector<FirefoxProfileEntry> profiles;
  // Sections are read from Profile0 upward, and the first one without a Path ends the list. A list
  // that skips Profile1 therefore yields only Profile0.
  for (int n = 0;; ++n) {
    const std::string section = "Profile" + std::to_string(n);
    FirefoxProfileEntry profile;
    profile.path = IniString(lines, section, "Path");
    if (profile.path.empty()) break;
    // An absent or unparsable IsRelative reads as 1, so a profile is relative unless it says
    // otherwise.
    profile.relative = IniInteger(lines, section, "IsRelative", 1) != 0;
    profiles.push_back(profile);
  }
  return profiles;
}

std::vector<std::string> ChromiumProfileFolders(const std::string& userData) {
  // Default comes first. Duplicates from the later sources are dropped below, so each name keeps
  // the position where it first appeared.
  std::vector<std::string> candidates = {"Default"};
  for (const std::string& name : NumberedProfiles(userData)) candidates.push_back(name);
  for (const std::string& name : ListedChromiumProfiles(JoinPath(userData, "Local State")))
    candidates.push_back(name);
  std::vector<std::string> folders;
  for (const std::string& name : candidates) {
    if (!IsSafeFolderName(name) ||
        std::find(folders.begin(), folders.end(), name) != folders.end() ||
        SystemInfo::Default().KindOf(JoinPath(userData, name), false) != PathKind::Directory)
      continue;
    folders.push_back(name);
  }
  return folders;
}

std::vector<ChromiumProfile> ChromiumProfilesOf(const ChromiumInstall& install) {
  if (install.singleProfile) {
    // A single-profile install uses the user-data folder itself as the one profile and the whole
    // cache folder as its cache.
    if (SystemInfo::Default().KindOf(install.userData, true) != PathKind::Directory) return {};
    return {{install.userData, install.cache}};
  }
  std::vector<ChromiumProfile> profiles;
  for (const std::string& name : ChromiumProfileFolders(install.userData))
    profiles.push_back({JoinPath(install.userData, name), JoinPath(install.cache, name)});
  return profiles;
}
