// `sweepline-cli clean` with the desktop-junk options on a fixture machine: what each option
// takes is gone from the disk, and every file a user or the system still needs is still there
// (the active journals, a journal held open, a locked cache, a keep-listed cache, the thumbnail
// folders).
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/qk_config.h"
#include "support/holding_child.h"
#include "support/sandbox.h"
#include "support/config_cli_run.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

TEST(CliDesktopJunk, CleanTakesTheJunkAndLeavesWhatIsInUseOrKept) {
  FixtureHome home;
  ShadowFolder("/var/log");
  const std::string journal = "/var/log/journal/0123abcd/";
  const std::string cache = home.Cache() + "/";
  const struct {
    std::string path;
    bool goes;
  } files[] = {
      {journal + "system.journal", false},
      {journal + "user-1000.journal", false},
      {journal + "system@1-2-3.journal", true},
      {journal + "system@4-5-6.journal~", true},
      {journal + "system@7-8-9.journal", false},  // held open below
      {cache + "thumbnails/normal/t.png", true},
      {cache + "pip/http/a", true},
      {cache + "ccache/0/obj.o", false},          // keep-listed
      {cache + "locked/data.bin", false},
      {cache + "locked/LOCK", false},             // locked below
      {home.Home() + "/.mozilla/firefox/Crash Reports/pending/x.dmp", true},
  };
  for (const auto& file : files) WriteFile(file.path, "data");
  const HoldingChild journald(
      [&] { return open((journal + "system@7-8-9.journal").c_str(), O_RDONLY) >= 0; });
  const HoldingChild application([&] {
    const int fd = open((cache + "locked/LOCK").c_str(), O_RDONLY);
    return fd >= 0 && flock(fd, LOCK_EX) == 0;
  });
  TQKConfig config(MakeFixtureDir("config") + "/system.dat");
  config.Settings.AdditionalOptions =
      TQKAdditionalOptions{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, {"ccache"}};
  config.Save();

  const CliResult run = RunSweeplineCli({"--config", config.FileName, "--drive", "/var/log",
                                         "--drive", home.Drive(), "clean"});
  EXPECT_EQ(0, run.exitCode) << run.out << run.err;
  for (const auto& file : files) EXPECT_EQ(!file.goes, Exists(file.path)) << file.path;
  for (const std::string& folder : {cache + "thumbnails/normal", journal})
    EXPECT_TRUE(Exists(folder)) << folder;
}

}  // namespace
