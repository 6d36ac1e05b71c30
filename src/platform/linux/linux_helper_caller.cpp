/*
 * Decides whether the helper may serve its caller, and prepares its environment as root.
 * CheckHelperCaller tests the conditions in order and records only the first refusal. An empty
 * refusal means every test passed. UseRootEnvironment removes the caller's per-user variables and
 * sets HOME to root's home.
 */
#include "platform/helper_caller.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/system_info.h"

namespace {

// Whether the account database knows `uid`; its home goes to `home` when asked for.
bool HasAccount(uid_t uid, std::string* home) {
  const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it knows no limit, so 16384 bytes are used then.
  std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
  if (home) *home = found->pw_dir ? found->pw_dir : "";
  return true;
}

// `text` as a user id: decimal digits only, no sign, no leading zero, within range.
bool ParseUid(const char* text, unsigned& uid) {
  // "0" alone passes, while "007" fails; ten digits at most bound the value before the range
  // check.
  if (!text || !*text || (text[0] == '0' && text[1]) || std::string(text).size() > 10)
    return false;
  unsigned long value = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(*c - '0');
  }
  // 4294967295 is refused as well, while 4294967294 passes.
  if (value >= 0xFFFFFFFFul) return false;
  uid = static_cast<unsigned>(value);
  return true;
}

}  // namespace

HelperCaller CheckHelperCaller() {
  HelperCaller caller;
  if (isatty(STDIN_FILENO)) {
    caller.refusal = "standard input is a terminal: the helper takes commands from a program";
  } else if (getuid() != 0 || geteuid() != 0 || getgid() != 0 || getegid() != 0) {
    caller.refusal = "not running as root: the helper is started through pkexec";
  } else if (!ParseUid(std::getenv("PKEXEC_UID"), caller.uid)) {
    caller.refusal = "not started by pkexec (PKEXEC_UID is missing or no user id)";
  } else if (caller.uid < SystemInfo::Default().UidMin() || !HasAccount(caller.uid, nullptr)) {
    caller.refusal = "PKEXEC_UID names no ordinary user of this machine";
  }
  return caller;
}

void UseRootEnvironment() {
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                           "XDG_DATA_DIRS", "XDG_RUNTIME_DIR", "XDG_CONFIG_DIRS", "TMPDIR"})
    unsetenv(name);
  std::string home;
  // HOME stays unset when root has no account entry or its home is empty.
  if (HasAccount(0, &home) && !home.empty()) setenv("HOME", home.c_str(), 1);
}

void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
