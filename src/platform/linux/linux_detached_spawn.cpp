/*
 * Runs a chain of helper commands in a grandchild process detached from the caller, so the caller
 * neither waits for the helpers nor has to reap them. SpawnDetachedChain resolves each program
 * against PATH and builds every argv array before forking, because after the fork only
 * async-signal-safe calls are made. The intermediate child forks the runner and exits at once, and
 * the caller reaps only that child. RunChain then tries the commands in order until one exits with
 * status 0.
 */
#include "platform/linux/linux_detached_spawn.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// The executable `name` found in PATH (or `name` itself when it holds a "/"); "" if none.
std::string FindProgram(const std::string& name) {
  // A name with a slash is checked as given, relative to the working folder, and not searched.
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  const std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    // An empty PATH element means the current folder: for "a:" the loop tries "a", then start is
    // 2, equal to the size, and "." is tried.
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::string();
}

// A command ready for execv: its strings and the pointers into them.
struct PreparedCommand {
  std::vector<std::string> words;  // words[0] is the program's full path
  std::vector<char*> argv;
};

pid_t WaitFor(pid_t child, int* status) {
  pid_t result;
  do {
    result = waitpid(child, status, 0);
  } while (result < 0 && errno == EINTR);
  return result;
}

// Runs in the detached process: only async-signal-safe calls from here on.
[[noreturn]] void RunChain(std::vector<PreparedCommand>& commands) {
  // A new session leaves the caller's terminal and process group, so a Ctrl-C there does not reach
  // the helpers.
  setsid();
  const int nullInput = open("/dev/null", O_RDONLY);
  // Helpers read /dev/null instead of the caller's input; output is left as inherited.
  if (nullInput >= 0) dup2(nullInput, STDIN_FILENO);
  for (PreparedCommand& command : commands) {
    const pid_t child = fork();
    if (child == 0) {
      execv(command.argv[0], command.argv.data());
      // Reached only when execv fails; the non-zero status makes this command count as failed.
      _exit(127);
    }
    int status = 0;
    // A failed fork, a death by signal or a non-zero status moves on to the next command.
    if (child > 0 && WaitFor(child, &status) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0)
      _exit(0);
  }
  _exit(1);
}

}  // namespace

void SpawnDetachedChain(const std::vector<std::vector<std::string>>& commands) {
  std::vector<PreparedCommand> prepared;
  for (const std::vector<std::string>& command : commands) {
    const std::string program = command.empty() ? std::string() : FindProgram(command[0]);
    if (program.empty()) continue;
    PreparedCommand& entry = prepared.emplace_back();
    entry.words = command;
    entry.words[0] = program;
  }
  if (prepared.empty()) return;
  for (PreparedCommand& entry : prepared) {
    // Pointers are taken only once `prepared` has stopped growing, since emplace_back may move the
    // entries and their strings.
    for (std::string& word : entry.words) entry.argv.push_back(word.data());
    entry.argv.push_back(nullptr);
  }
  const pid_t intermediate = fork();
  if (intermediate == 0) {
    // Once the intermediate exits, the runner is no longer the caller's child.
    if (fork() == 0) RunChain(prepared);
    _exit(0);
  }
  int status = 0;
  // Reaps the intermediate, which exits right after its fork; a failed fork is ignored.
  if (intermediate > 0) WaitFor(intermediate, &status);
}
