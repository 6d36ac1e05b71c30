// `sweepline-cli match`, run as the built program.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/sandbox.h"

extern char** environ;

namespace {

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs sweepline-cli with `args`, its output and errors caught in files of a fixture folder.
CliRun RunCli(const std::vector<std::string>& args) {
  const char* binDir = std::getenv("SWEEPLINE_BIN_DIR");
  EXPECT_NE(nullptr, binDir) << "SWEEPLINE_BIN_DIR names the folder of sweepline-cli";
  const std::string program = std::string(binDir ? binDir : ".") + "/sweepline-cli";
  const std::string dir = sweepline::test::MakeFixtureDir("cli-match");
  const std::string outPath = dir + "/out";
  const std::string errPath = dir + "/err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  CliRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(0, spawned) << program;
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}

TEST(CliMatch, PrintsTheMatchingNamesInOrder) {
  const CliRun run = RunCli({"match", "*.tmp", "a.tmp", "b.txt", "C.TMP", "tmp", "é.tmp"});
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ("a.tmp\nC.TMP\né.tmp\n", run.out);
  EXPECT_EQ("", run.err);
}

TEST(CliMatch, NoMatchExitsOne) {
  const CliRun run = RunCli({"match", "?", "ab", ""});
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ("", run.out);
}

TEST(CliMatch, InvalidMaskPrintsItsErrorAndExitsTwo) {
  const CliRun run = RunCli({"match", "[!]", "x"});
  EXPECT_EQ(2, run.exitCode);
  EXPECT_EQ("", run.out);
  EXPECT_EQ("'[!]' is an invalid mask at (3)\n", run.err);
}

TEST(CliMatch, MissingArgumentsAreAUsageError) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"match"}, {"match", "*"}}) {
    SCOPED_TRACE(args.size());
    const CliRun run = RunCli(args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find("match MASK NAME...")) << run.err;
  }
}

}  // namespace
