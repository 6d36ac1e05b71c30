/*
 * Reads the base-folder variables from the environment. Only when the effective user is root does
 * it drop any value whose folder RootTrustOf does not find trusted. IgnoredEnvironment reports,
 * for root, each set variable that this check drops, together with the reason, and reports nothing
 * for other users.
 */
#include "platform/linux/linux_root_environment.h"

#include <unistd.h>

#include "platform/linux/linux_owned_way.h"
#include "platform/system_info.h"

namespace {

std::string ValueOf(const char* name) {
  return SystemInfo::Default().Environment(name).value_or(std::string());
}

IgnoredFolderReason ReasonOf(FolderTrust trust) {
  switch (trust) {
    case FolderTrust::NotAbsolute: return IgnoredFolderReason::NotAbsolute;
    case FolderTrust::DotComponent: return IgnoredFolderReason::DotComponent;
    case FolderTrust::Link: return IgnoredFolderReason::Link;
    case FolderTrust::NotOwnedByRoot: return IgnoredFolderReason::NotOwnedByRoot;
    case FolderTrust::Trusted:
    case FolderTrust::NotAFolder: break;
  }
  // NotAFolder ends here, and so does Trusted, which IgnoredEnvironment never passes in.
  return IgnoredFolderReason::NotAFolder;
}

}  // namespace

const std::vector<const char*>& BaseFolderVariables() {
  static const std::vector<const char*> names = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                                 "XDG_DATA_HOME", "TMPDIR"};
  return names;
}

std::string BaseFolderVariable(const char* name) {
  const std::string value = ValueOf(name);
  // For a non-root user, any set value is taken as it stands.
  if (value.empty() || geteuid() != 0) return value;
  return RootTrustOf(value) == FolderTrust::Trusted ? value : std::string();
}

std::vector<IgnoredVariable> IgnoredEnvironment() {
  std::vector<IgnoredVariable> ignored;
  if (geteuid() != 0) return ignored;
  for (const char* name : BaseFolderVariables()) {
    const std::string value = ValueOf(name);
    // An unset or empty variable counts as trusted, so it is not reported as ignored.
    const FolderTrust trust = value.empty() ? FolderTrust::Trusted : RootTrustOf(value);
    if (trust != FolderTrust::Trusted) ignored.push_back({name, ReasonOf(trust)});
  }
  return ignored;
}
