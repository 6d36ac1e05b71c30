/*
 * Answers SystemInfo's questions on Linux from the process environment, the account database,
 * /etc/login.defs and stat-style calls, with the C library doing the work. SystemInfo::Default
 * hands out one shared LinuxSystemInfo. HomeDirectory feeds XdgFolder, which UserFolderPath uses
 * to pick the config, cache and data folders. Failures come back as "", std::nullopt, a default
 * number or PathKind::Missing rather than as errors.
 */
#include "platform/linux/linux_system_info.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/linux/linux_root_environment.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

namespace {

constexpr unsigned kDefaultUidMin = 1000;

// UID_MIN of a login.defs text ("UID_MIN  1000"; numbers may be octal or hexadecimal as in
// C). Comments start with "#".
unsigned UidMinOfLoginDefs(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Drops everything from the first "#" on; a line without one is kept whole, since find gives
    // npos.
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string name, value;
    if (!(fields >> name >> value) || name != "UID_MIN") continue;
    char* end = nullptr;
    errno = 0;
    // Base 0 reads "0x3E8" and "01750" as hexadecimal and octal, so both give 1000.
    const unsigned long number = std::strtoul(value.c_str(), &end, 0);
    // The whole value must be consumed, must not overflow, and must fit 32 bits. strtoul would
    // quietly negate a leading "-", so that case is refused here.
    if (*end == '\0' && errno == 0 && value[0] != '-' && number <= 0xFFFFFFFFul)
      return static_cast<unsigned>(number);
  }
  // Reached when no UID_MIN line parses; a later valid line still wins over an earlier bad one.
  return kDefaultUidMin;
}

// The first variable of `names` that is set and not empty.
std::string FirstSetVariable(const SystemInfo& system, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const std::optional<std::string> value = system.Environment(name);
    if (value && !value->empty()) return *value;
  }
  return std::string();
}

// The home folder that the account database gives the user `uid`; "" when it has none.
std::string HomeOfAccount(uid_t uid) {
  const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit, so a 16384-byte buffer is used then.
  std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
  passwd entry;
  passwd* found = nullptr;
  // A nonzero result is a lookup error, and a null `found` means the uid has no entry; both give
  // "".
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir)
    return std::string();
  return found->pw_dir;
}

}  // namespace

const SystemInfo& SystemInfo::Default() {
  // Built on first call and shared by every caller after it.
  static const LinuxSystemInfo instance;
  return instance;
}

std::optional<std::string> LinuxSystemInfo::Environment(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

unsigned LinuxSystemInfo::UserId() const { return getuid(); }

std::string LinuxSystemInfo::HomeDirectory() const {
  const std::string home = BaseFolderVariable("HOME");
  // Without a usable HOME, the account of the effective uid is asked, while UserId reports the
  // real uid.
  return home.empty() ? HomeOfAccount(geteuid()) : home;
}

unsigned LinuxSystemInfo::UidMin() const {
  std::string text;
  // An unreadable file gives the default of 1000.
  return !ReadFileBytes("/etc/login.defs", text).Failed() ? UidMinOfLoginDefs(text) : kDefaultUidMin;
}

// POSIX locale names: language[_COUNTRY][.codeset][@modifier]; LC_ALL overrides LC_MESSAGES.
UserLocaleNames LinuxSystemInfo::UserLocale() const {
  const std::string name = FirstSetVariable(*this, {"LC_ALL", "LC_MESSAGES"});
  // "de_AT.UTF-8@euro" becomes "de_AT", giving language "de" and country "AT". When neither
  // variable is set, both stay empty.
  const std::string bare = name.substr(0, name.find_first_of(".@"));
  const size_t underscore = bare.find('_');
  UserLocaleNames names;
  names.language = bare.substr(0, underscore);
  if (underscore != std::string::npos) names.country = bare.substr(underscore + 1);
  return names;
}

std::string LinuxSystemInfo::XdgFolder(const char* name, const char* homeDefault) const {
  const std::string value = BaseFolderVariable(name);
  // Only an absolute value is taken. Otherwise, with home "/home/a", Config becomes
  // "/home/a/.config".
  if (!value.empty() && value[0] == kPathSeparator) return value;
  return JoinPath(HomeDirectory(), homeDefault);
}

std::string LinuxSystemInfo::UserFolderPath(UserFolder which) const {
  switch (which) {
    case UserFolder::Config:
      return XdgFolder("XDG_CONFIG_HOME", ".config");
    case UserFolder::Cache:
      return XdgFolder("XDG_CACHE_HOME", ".cache");
    case UserFolder::Data:
      return XdgFolder("XDG_DATA_HOME", ".local/share");
  }
  // Reached only for a value outside the enumerators.
  return std::string();
}

std::string LinuxSystemInfo::CurrentDirectory() const {
  // getcwd with a null buffer allocates the path, which free releases; a failure gives "".
  std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
  return path ? std::string(path.get()) : std::string();
}

std::optional<std::string> LinuxSystemInfo::RealPath(const std::string& path) const {
  // With a null buffer, realpath allocates the result. A path that does not resolve, for instance
  // a missing one, gives nullopt.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

PathKind LinuxSystemInfo::KindOf(const std::string& path, bool followLinks) const {
  struct stat st;
  // lstat describes a link itself, so an unfollowed link is Other. Any stat failure, including a
  // denied one, reads as Missing.
  if ((followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0)
    return PathKind::Missing;
  if (S_ISDIR(st.st_mode)) return PathKind::Directory;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  return PathKind::Other;
}
