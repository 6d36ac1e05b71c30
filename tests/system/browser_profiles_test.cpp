// The profile folders of a Chromium-family browser: the numbered ones, the ones its
// "Local State" names, never anything outside its folder, never a link.
#include "system/browser_profiles.h"

#include <gtest/gtest.h>

#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace sweepline::test {
namespace {

using Names = std::vector<std::string>;

// Builds a user-data folder with real profile folders, an unrelated Crashpad folder, a file named
// like a profile and a link named like one. It then checks that ChromiumProfileFolders gives
// Default and the Profile N folders sorted, followed by the folders listed in Local State's
// info_cache that exist, each once. A single-profile install yields its user-data folder with its
// cache, or nothing when the folder is missing.
TEST(ChromiumProfiles, DefaultNumberedAndListedFoldersEachOnce) {
  const struct {
    const char* name;
    const char* localState;  // null: no such file
    Names found;
  } cases[] = {
      {"no Local State", nullptr, {"Default", "Profile 1", "Profile 2"}},
      {"listed ones after the numbered ones",
       R"({"profile": {"info_cache": {"Work": {}, "Profile 1": {}, "Gone": {}}}})",
       {"Default", "Profile 1", "Profile 2", "Work"}},
      {"names that would leave the folder",
       R"({"profile": {"info_cache": {"..": {}, "../outside": {}, "": {}, ".": {}}}})",
       {"Default", "Profile 1", "Profile 2"}},
      {"not JSON", "{\"profile\": {\"info_cache\": {\"Work\"",
       {"Default", "Profile 1", "Profile 2"}},
      {"no profile list", R"({"profile": {"info_cache": ["Work"]}})",
       {"Default", "Profile 1", "Profile 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = MakeFixtureDir("chromium");
    const std::string userData = base + "/chromium";
    // The folders are made out of order. Work has no number, so it shows only when Local State
    // lists it, and Crashpad never shows.
    for (const char* folder : {"Default", "Profile 2", "Profile 1", "Work", "Crashpad"})
      MakeDirs(userData + "/" + folder);
    MakeDirs(base + "/outside");
    // "Profile 9" is a plain file and "Profile 3" is a link to a folder outside, so neither counts
    // as a profile.
    WriteFile(userData + "/Profile 9", "a file, not a profile");
    MakeSymlink(base + "/outside", userData + "/Profile 3");
    if (c.localState) WriteFile(userData + "/Local State", c.localState);
    // In the listed case, Profile 1 is not repeated and Gone has no folder, so only Work is added.
    // Names such as "..", "." or "" add nothing.
    EXPECT_EQ(c.found, ChromiumProfileFolders(userData));
  }
}

TEST(ChromiumProfiles, ASingleProfileInstallIsItsOwnFolder) {
  const std::string base = MakeFixtureDir("opera");
  ChromiumInstall install;
  install.userData = base + "/opera";
  install.cache = base + "/cache/opera";
  install.singleProfile = true;
  // Before the user-data folder exists, no profile is found.
  EXPECT_TRUE(ChromiumProfilesOf(install).empty());
  MakeDirs(install.userData);
  const std::vector<ChromiumProfile> found = ChromiumProfilesOf(install);
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ(install.userData, found[0].folder);
  EXPECT_EQ(install.cache, found[0].cache);
}

}  // namespace
}  // namespace sweepline::test
