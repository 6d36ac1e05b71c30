// The way down to a swept location: real folders from "/" on, each at or below the home owned
// by the user or root.
#include "platform/linux/linux_owned_way.h"

#include <gtest/gtest.h>

#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

constexpr uid_t kOtherUid = 1001;

TEST(OwnedWay, EveryFolderBelowTheHomeIsTheUsersOrRoots) {
  // base/others (another user's) holds the home; home/theirs is another user's folder in it.
  const std::string base = MakeFixtureDir("owned-way");
  const std::string home = base + "/others/home";
  MakeDirs(home + "/mine/deeper");
  MakeDirs(home + "/roots");
  MakeDirs(home + "/theirs/inner");
  MakeDirs(base + "/elsewhere/theirs");
  MakeSymlink(home + "/mine", home + "/link");
  SetOwner(base + "/others", kOtherUid);
  SetOwnerOfTree(home, kOrdinaryUid);
  SetOwner(home + "/roots", 0);
  SetOwnerOfTree(home + "/theirs", kOtherUid);
  SetOwner(base + "/elsewhere/theirs", kOtherUid);
  const struct {
    std::string path;
    bool owned;
  } rows[] = {
      {home, true},  // the folders above the home need only be real folders
      {home + "/mine/deeper", true},
      {home + "/mine/deeper/", true},
      {home + "/roots", true},
      {home + "/theirs", false},
      {home + "/theirs/inner", false},
      {home + "/link", false},
      {home + "/link/deeper", false},
      {home + "/mine/../theirs", false},
      {home + "/mine/./deeper", false},
      {home + "/missing", false},
      {base + "/elsewhere", true},
      {base + "/elsewhere/theirs", false},  // not below the home: every folder counts
      {base + "/others", false},
      {"relative/path", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(row.owned, IsOwnedWay(row.path, home, kOrdinaryUid));
  }
}

TEST(OwnedWay, RootTrustsOnlyItsOwnRealFolders) {
  const std::string base = MakeFixtureDir("root-trust");
  MakeDirs(base + "/root/inside");
  MakeDirs(base + "/user/inside");
  SetOwnerOfTree(base + "/user", kOrdinaryUid);
  SetOwner(base + "/user/inside", 0);
  MakeSymlink(base + "/root", base + "/link");
  WriteFile(base + "/file", "");
  const struct {
    std::string path;
    FolderTrust trust;
  } rows[] = {
      {base + "/root/inside", FolderTrust::Trusted},
      {base + "/user", FolderTrust::NotOwnedByRoot},
      {base + "/user/inside", FolderTrust::NotOwnedByRoot},  // another user's folder on the way
      {base + "/link", FolderTrust::Link},
      {base + "/link/inside", FolderTrust::Link},
      {base + "/file", FolderTrust::NotAFolder},
      {base + "/missing", FolderTrust::NotAFolder},
      {base + "/root/../root", FolderTrust::DotComponent},
      {"root/inside", FolderTrust::NotAbsolute},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(static_cast<int>(row.trust), static_cast<int>(RootTrustOf(row.path)));
  }
}

}  // namespace
