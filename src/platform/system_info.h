// What the program needs to know about the machine and the user: environment variables, the
// user's identity and locale, the drives, path resolution, and which applications the desktop
// has registered. One implementation per operating system; `SystemInfo::Default()` is the one
// of the running system.
//
// Every answer is read from the machine when it is asked; nothing is cached. Paths are byte
// strings (UTF-8 on Linux) with the platform's separator. All members may be called from any
// thread at any time.
#pragma once

#include <optional>
#include <string>
#include <vector>

// How the system classifies a drive the cleaner may sweep.
enum class DriveKind { Removable, Fixed, Remote };

// The kind's name in the CLI's drive list: "removable", "fixed" or "remote".
inline const char* DriveKindName(DriveKind kind) {
  switch (kind) {
    case DriveKind::Removable:
      return "removable";
    case DriveKind::Remote:
      return "remote";
    case DriveKind::Fixed:
      break;
  }
  return "fixed";
}

struct DriveRecord {
  std::string root;  // the folder the drive is reached at: "/", "/home", "/media/usb"
  DriveKind kind = DriveKind::Fixed;
};

// The per-user base folders: roaming settings, local cache, and user data.
enum class UserFolder { Config, Cache, Data };

// What lies at a path.
enum class PathKind { Missing, Directory, File, Other };

// The user's locale as ISO names: language "de" and country "DE" for German in Germany.
// Either part is empty when the system does not say.
struct UserLocaleNames {
  std::string language;
  std::string country;
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  // The implementation of the running system. Lives as long as the process.
  static const SystemInfo& Default();

  // The value of the environment variable `name`; nullopt when it is not set (a variable set
  // to the empty string gives "").
  virtual std::optional<std::string> Environment(const std::string& name) const = 0;

  // The user the program runs for.
  virtual unsigned UserId() const = 0;
  // The user's home folder as the user's session gives it ($HOME on Linux; as root only a
  // folder root trusts, system_locations.h), else as the account database gives it; "" when
  // neither says.
  virtual std::string HomeDirectory() const = 0;
  // The lowest user id of an ordinary (non-system) account: UID_MIN of /etc/login.defs on
  // Linux, 1000 when the file does not say.
  virtual unsigned UidMin() const = 0;
  // The user's locale for messages.
  virtual UserLocaleNames UserLocale() const = 0;
  // The absolute path of the user's base folder `which` (on Linux $XDG_CONFIG_HOME,
  // $XDG_CACHE_HOME, $XDG_DATA_HOME with their defaults below the home folder); "" when the
  // system cannot say. The folder may not exist.
  virtual std::string UserFolderPath(UserFolder which) const = 0;

  // The current directory, or "" when it cannot be found out.
  virtual std::string CurrentDirectory() const = 0;
  // The absolute path of `path` with every link resolved; nullopt when `path` does not exist
  // or cannot be reached.
  virtual std::optional<std::string> RealPath(const std::string& path) const = 0;
  // What lies at `path`; with `followLinks` false a link is Other.
  virtual PathKind KindOf(const std::string& path, bool followLinks) const = 0;

  // The drives the cleaner may sweep, in ascending byte order of the root, each root once.
  virtual std::vector<DriveRecord> Drives() const = 0;
  // The drive at `root` answers a size query with a non-zero size. Gives up and answers false
  // after about two seconds (a dead network drive); never throws.
  virtual bool IsDriveReady(const std::string& root) const = 0;

  // Whether the desktop has an application registration whose file name fits `namePattern`
  // (shell wildcards, such as "opera*.desktop"). With `needCommand` the registration must name
  // a command to run; without it any readable registration counts.
  virtual bool HasApplicationEntry(const std::string& namePattern, bool needCommand) const = 0;
};
