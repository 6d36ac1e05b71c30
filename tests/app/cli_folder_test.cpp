// `sweepline-cli --folder PATH`: only the file masks, only below the named real folders.
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include "support/config_cli_run.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

std::set<std::string> Set(const std::vector<std::string>& lines) {
  return {lines.begin(), lines.end()};
}

TEST(FolderOption, SearchesOnlyBelowTheFoldersWithTheFileMasks) {
  FixtureHome home;
  WriteFile(home.Tmp() + "/temporary-junk", "");
  const std::string drive =
      UserDrive("folder", {"project/a.tmp", "project/deep/b.bak", "project/keep.txt",
                           "downloads/c.tmp", "elsewhere/d.tmp", "project/.Trash-1000/files/e.tmp"});
  const std::string g0 = "Search masks\tFile\t0\t" + drive + "/";
  const CliResult one = RunSweeplineCli(
      {"--drive", home.Drive(), "--folder", drive + "/project/", "preview"});
  ASSERT_EQ(0, one.exitCode) << one.err;
  EXPECT_EQ(Set({g0 + "project/a.tmp", g0 + "project/deep/b.bak", "Found: 2 entries, 0 MB"}),
            Set(LinesOf(one.out)));
  const CliResult two = RunSweeplineCli(
      {"--folder", drive + "/project", "--folder", drive + "/downloads", "clean"});
  ASSERT_EQ(0, two.exitCode) << two.err;
  for (const char* gone : {"project/a.tmp", "project/deep/b.bak", "downloads/c.tmp"})
    EXPECT_FALSE(Exists(drive + "/" + gone)) << gone;
  for (const char* kept : {"project/keep.txt", "elsewhere/d.tmp", "project/.Trash-1000/files/e.tmp"})
    EXPECT_TRUE(Exists(drive + "/" + kept)) << kept;
  EXPECT_TRUE(Exists(home.Tmp() + "/temporary-junk"));
  // A trash folder is the trash sweep's alone.
  const CliResult trash =
      RunSweeplineCli({"--folder", drive + "/project/.Trash-1000/files", "preview"});
  EXPECT_EQ(0, trash.exitCode) << trash.err;
  EXPECT_EQ("Found: 0 entries, 0 MB\n", trash.out);
}

TEST(FolderOption, RefusesWhatIsNoRealFolderOfTheUser) {
  const std::string drive = UserDrive("folder-refused", {"real/a.tmp", "file.tmp"});
  MakeSymlink(drive + "/real", drive + "/link");
  MakeSymlink(drive, drive + "/real/up");
  MakeDirs(drive + "/roots");
  SetOwner(drive + "/roots", 0);
  struct Row {
    const char* name;
    std::string folder;
    bool asUser;  // run by the ordinary user rather than root
  };
  const Row rows[] = {
      {"relative", "real", false},
      {"a link", drive + "/link", false},
      {"a link on the way", drive + "/real/up/real", false},
      {"dot-dot on the way", drive + "/real/../real", false},
      {"a file", drive + "/file.tmp", false},
      {"missing", drive + "/missing", false},
      {"another user's folder", drive + "/roots", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto run = [&] {
      const CliResult result = RunSweeplineCli({"--folder", row.folder, "clean"});
      return std::to_string(result.exitCode) + "|" + result.out + "|" + result.err;
    };
    const std::string got = row.asUser ? RunCliAsUser(kOrdinaryUid, run) : run();
    EXPECT_EQ(0u, got.find("2||sweepline-cli: --folder ")) << got;
    EXPECT_NE(std::string::npos, got.find(row.folder + "\n")) << got;
  }
  EXPECT_TRUE(Exists(drive + "/real/a.tmp"));
  EXPECT_TRUE(Exists(drive + "/file.tmp"));
  // Root may name any user's folder.
  const CliResult root = RunSweeplineCli({"--folder", drive + "/real", "clean"});
  EXPECT_EQ(0, root.exitCode) << root.err;
  EXPECT_FALSE(Exists(drive + "/real/a.tmp"));
}

}  // namespace
