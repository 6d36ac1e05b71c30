/*
 * Answers whether a desktop entry matching a file-name pattern exists in the user's or the
 * system's application folders. HasApplicationEntry walks the folders in priority order and, in
 * each, every directory entry the pattern matches. It stops at the first that qualifies: a
 * readable regular file or, when a command is required, a key file whose Desktop Entry group has a
 * non-blank Exec.
 */
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/linux/linux_system_info.h"
#include "platform/path_text.h"

namespace {

// Used when XDG_DATA_DIRS is unset or empty.
constexpr const char* kDefaultDataDirs = "/usr/local/share/:/usr/share/";

// The folders that hold desktop entries, most important first: $XDG_DATA_HOME/applications,
// then each folder of $XDG_DATA_DIRS with "applications". Relative entries are ignored.
std::vector<std::string> ApplicationFolders(const LinuxSystemInfo& system) {
  std::vector<std::string> folders;
  const std::string dataHome = system.UserFolderPath(UserFolder::Data);
  // An unknown data home adds no folder.
  if (!dataHome.empty()) folders.push_back(JoinPath(dataHome, "applications"));
  std::string dataDirs = system.Environment("XDG_DATA_DIRS").value_or("");
  if (dataDirs.empty()) dataDirs = kDefaultDataDirs;
  std::istringstream list(dataDirs);
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty() && dir[0] == kPathSeparator) folders.push_back(JoinPath(dir, "applications"));
  return folders;
}

// The entry's "Exec" key in its "Desktop Entry" group is set and not blank.
bool NamesCommand(const std::string& path) {
  std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> entry(g_key_file_new(), &g_key_file_free);
  if (!g_key_file_load_from_file(entry.get(), path.c_str(), G_KEY_FILE_NONE, nullptr))
    return false;
  gchar* command = g_key_file_get_string(entry.get(), "Desktop Entry", "Exec", nullptr);
  // g_strstrip trims in place, so an Exec of only spaces counts as blank; a missing key gives
  // null.
  const bool named = command && *g_strstrip(command) != '\0';
  g_free(command);
  return named;
}

bool IsReadableFile(const std::string& path) {
  // O_NONBLOCK keeps a FIFO from blocking the open, and the type check is made on the descriptor
  // actually opened.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool FolderHasEntry(const std::string& folder, const std::string& pattern, bool needCommand) {
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return false;
  while (const dirent* entry = readdir(dir.get())) {
    // FNM_PERIOD makes a leading dot match only a literal dot, so "opera*.desktop" skips hidden
    // files as well as "." and "..". A folder that can't be opened simply has no entry.
    if (fnmatch(pattern.c_str(), entry->d_name, FNM_PERIOD) != 0) continue;
    const std::string path = JoinPath(folder, entry->d_name);
    if (needCommand ? NamesCommand(path) : IsReadableFile(path)) return true;
  }
  return false;
}

}  // namespace

bool LinuxSystemInfo::HasApplicationEntry(const std::string& namePattern,
                                          bool needCommand) const {
  for (const std::string& folder : ApplicationFolders(*this))
    if (FolderHasEntry(folder, namePattern, needCommand)) return true;
  return false;
}
