// Whether a browser runs on a profile, from the lock files the browsers leave in it on Linux.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string>

#include "platform/browser_folders.h"
#include "platform/linux/linux_unique_fd.h"
#include "platform/path_text.h"

namespace {

// The target of the link at `path`; nullopt when it is not a link.
std::optional<std::string> LinkTarget(const std::string& path) {
  char buffer[PATH_MAX];
  const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(length));
}

// The decimal number after position `from` to the end of `text`; 0 when there is none.
pid_t NumberAfter(const std::string& text, size_t from) {
  if (from == std::string::npos || from + 1 >= text.size() || text.size() - from > 10) return 0;
  long value = 0;
  for (size_t i = from + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return value <= INT_MAX ? static_cast<pid_t>(value) : 0;
}

bool IsLiveProcess(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  return gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

// Another process holds a lock on the file at `path` (not followed).
bool IsLockedByOther(const std::string& path) {
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) return false;
  struct flock probe = {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  return fcntl(fd.Get(), F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace

// The link reads "<host name>-<process id>".
bool ChromiumProfileInUse(const std::string& userData) {
  const std::optional<std::string> target = LinkTarget(JoinPath(userData, "SingletonLock"));
  if (!target) return false;
  const size_t dash = target->rfind('-');
  return dash != std::string::npos && target->substr(0, dash) == HostName() &&
         IsLiveProcess(NumberAfter(*target, dash));
}

// The link reads "<address>:+<process id>".
bool FirefoxProfileInUse(const std::string& profile) {
  const std::optional<std::string> target = LinkTarget(JoinPath(profile, "lock"));
  if (target && IsLiveProcess(NumberAfter(*target, target->rfind('+')))) return true;
  return IsLockedByOther(JoinPath(profile, ".parentlock"));
}
