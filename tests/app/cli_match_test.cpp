// `sweepline-cli match`, run as the built program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/config_cli_run.h"

namespace {

using sweepline::test::CliResult;
using sweepline::test::RunSweeplineCli;

TEST(CliMatch, PrintsTheMatchingNamesInOrder) {
  const CliResult run = RunSweeplineCli({"match", "*.tmp", "a.tmp", "b.txt", "C.TMP", "tmp", "é.tmp"});
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ("a.tmp\nC.TMP\né.tmp\n", run.out);
  EXPECT_EQ("", run.err);
}

TEST(CliMatch, NoMatchExitsOne) {
  const CliResult run = RunSweeplineCli({"match", "?", "ab", ""});
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ("", run.out);
}

TEST(CliMatch, InvalidMaskPrintsItsErrorAndExitsTwo) {
  const CliResult run = RunSweeplineCli({"match", "[!]", "x"});
  EXPECT_EQ(2, run.exitCode);
  EXPECT_EQ("", run.out);
  EXPECT_EQ("'[!]' is an invalid mask at (3)\n", run.err);
}

TEST(CliMatch, MissingArgumentsAreAUsageError) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"match"}, {"match", "*"}}) {
    SCOPED_TRACE(args.size());
    const CliResult run = RunSweeplineCli(args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find("match MASK NAME...")) << run.err;
  }
}

}  // namespace
