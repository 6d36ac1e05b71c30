/*
 * Starts the built command-line program as a child process with posix_spawn, sending its standard
 * output and error to files in a fresh fixture folder. It then waits for the child and reads both
 * files back into a CliResult. ReadWholeText reads those files and serves tests that check what
 * the program wrote.
 */
#include "support/config_cli_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/sandbox.h"

// Passed to posix_spawn so the child inherits the test's current environment, including the
// sandbox's HOME and XDG variables.
extern char** environ;

namespace sweepline::test {

std::string ReadWholeText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // Streaming the whole buffer in binary mode keeps every byte, line feeds included; a file that
  // failed to open leaves the text empty.
  text << in.rdbuf();
  return text.str();
}

CliResult RunSweeplineCli(const std::vector<std::string>& args) {
  // Without SWEEPLINE_BIN_DIR the program is looked up under "bin" relative to the working
  // directory, since posix_spawn does no PATH search.
  const char* binDir = std::getenv("SWEEPLINE_BIN_DIR");
  const std::string program = std::string(binDir ? binDir : "bin") + "/sweepline-cli";
  // Each run gets its own folder, so a run never reads output left by an earlier one.
  const std::string dir = MakeFixtureDir("cli-run");
  const std::string outPath = dir + "/out";
  const std::string errPath = dir + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // posix_spawn takes non-const pointers; the strings stay alive until the call returns.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  CliResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // exitCode stays -1 when spawning or waiting fails or the child ends by a signal; both files are
  // still read, giving "" if they were never made.
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  result.out = ReadWholeText(outPath);
  result.err = ReadWholeText(errPath);
  return result;
}

}  // namespace sweepline::test
