// The configuration file reads no other file, and saving cannot be steered into a file that
// another user chose: links and folders of other users refuse the save; temporary files left
// by interrupted saves go with the next one.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>


#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/qk_config_file.h"
#include "config_fixture.h"
#include "support/config_cli_run.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

// Whether anything opened `path` while `body` ran.
template <typename Body>
bool OpenedDuring(const std::string& path, Body body) {
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);
  body();
  alignas(struct inotify_event) char events[4096];
  const bool opened = read(watch, events, sizeof events) > 0;
  close(watch);
  return opened;
}

TEST(ConfigIsolation, ExternalEntitiesAndDocumentTypesAreNeverRead) {
  const std::string folder = MakeFixtureDir("isolation");
  const std::string secret = folder + "/secret";
  WriteFile(secret, "secret-text");
  WriteFile(folder + "/subset.dtd", "<!ENTITY sub \"from-subset\">");
  const struct {
    const char* name;
    std::string document;
  } cases[] = {
      {"absolute system id",
       "<!DOCTYPE ORX [<!ENTITY x SYSTEM \"" + secret + "\">]><ORX Language=\"&x;\"/>"},
      {"relative system id",
       "<!DOCTYPE ORX [<!ENTITY x SYSTEM \"secret\">]><ORX><FileSearchMasks>"
       "<FileMask>a&x;b</FileMask></FileSearchMasks></ORX>"},
      {"public id", "<!DOCTYPE ORX [<!ENTITY x PUBLIC \"-//x\" \"secret\">]><ORX Language=\"&x;\"/>"},
      {"parameter entity",
       "<!DOCTYPE ORX [<!ENTITY % p SYSTEM \"subset.dtd\"> %p;]><ORX Language=\"&sub;\"/>"},
      {"external subset", "<!DOCTYPE ORX SYSTEM \"subset.dtd\"><ORX Language=\"&sub;\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/system.dat";
    WriteFile(path, c.document);
    TQKRecordConfig settings = ExampleSettings();
    const bool opened = OpenedDuring(secret, [&] { LoadConfigFile(path, settings); }) ||
                        OpenedDuring(folder + "/subset.dtd", [&] { LoadConfigFile(path, settings); });
    EXPECT_FALSE(opened);
    EXPECT_EQ(std::string::npos, Describe(settings).find("secret-text"));
    EXPECT_EQ(std::string::npos, Describe(settings).find("from-subset"));
  }
  // The reference is dropped; the rest of the text stays.
  TQKRecordConfig settings = ExampleSettings();
  WriteFile(folder + "/system.dat", cases[1].document);
  LoadConfigFile(folder + "/system.dat", settings);
  EXPECT_EQ(TStringList{"ab"}, settings.FileSearchMasks);
}

TEST(ConfigIsolation, SaveRefusesLinksAndFoldersOfOtherUsers) {
  const std::string folder = MakeFixtureDir("isolation");
  // root's file, that a user's link points to
  WriteFile(folder + "/root-owned", "root's");
  MakeDirs(folder + "/user");
  SetOwner(folder + "/user", kOrdinaryUid);
  MakeSymlink(folder + "/root-owned", folder + "/user/system.dat");
  SetOwner(folder + "/user/system.dat", kOrdinaryUid);
  // a link of this user into a folder of another user
  MakeSymlink(folder + "/user/other.dat", folder + "/mine.dat");
  const struct {
    const char* name;
    std::string path;
    const char* problem;
  } cases[] = {
      {"link of another user", folder + "/user/system.dat", "link that belongs to another user"},
      {"folder of another user", folder + "/mine.dat", "belongs to another user"},
      {"file in a folder of another user", folder + "/user/new.dat", "belongs to another user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    EXPECT_FALSE(SaveConfigFile(ExampleSettings(), c.path, &problem));
    EXPECT_NE(std::string::npos, problem.find(c.problem)) << problem;
  }
  EXPECT_EQ("root's", ReadWholeText(folder + "/root-owned"));
  EXPECT_EQ((std::vector<std::string>{"system.dat"}), FolderEntries(folder + "/user"));
  // The user's own link, in the user's own folders, is followed as before.
  const std::string result = RunAsUser(kOrdinaryUid, [&] {
    MakeSymlink("real.dat", folder + "/user/own-link.dat");
    return SaveConfigFile(ExampleSettings(), folder + "/user/own-link.dat") ? "saved" : "refused";
  });
  EXPECT_EQ("saved", result);
  EXPECT_EQ(ExampleDocument(), ReadWholeText(folder + "/user/real.dat"));
}

TEST(ConfigIsolation, SaveRemovesTemporariesOfInterruptedSaves) {
  const std::string folder = MakeFixtureDir("isolation");
  for (const char* name : {".system.dat.123.tmp", ".system.dat.4567.tmp"})
    WriteFile(folder + "/" + name, "half");
  for (const char* kept : {".system.dat.abc.tmp", ".other.dat.1.tmp", "system.dat.1.tmp"})
    WriteFile(folder + "/" + kept, "keep");
  MakeDirs(folder + "/.system.dat.99.tmp");  // not a file: not a save's temporary
  ASSERT_TRUE(SaveConfigFile(ExampleSettings(), folder + "/system.dat"));
  std::vector<std::string> left = FolderEntries(folder);
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{".other.dat.1.tmp", ".system.dat.99.tmp",
                                      ".system.dat.abc.tmp", "system.dat", "system.dat.1.tmp"}),
            left);
}

}  // namespace
