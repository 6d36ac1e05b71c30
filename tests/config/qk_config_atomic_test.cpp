/*
 * Checks that saving replaces the settings file in one step. The tests save into fixture folders,
 * some mounted as small tmpfs so that space runs out, then inspect the result with lstat, stat,
 * ReadWholeText and FolderEntries. A FolderEntries list holding only the target shows that no
 * temporary file was left beside it. The last test kills a writing child process at varying
 * moments, and a reader must then see either the whole old text or the whole new one.
 */
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/qk_config_file.h"
#include "platform/document_file.h"
#include "config_fixture.h"
#include "support/config_cli_run.h"
#include "support/sandbox.h"

namespace {

using sweepline::test::ExampleDocument;
using sweepline::test::ExampleSettings;
using sweepline::test::FolderEntries;
using sweepline::test::ReadWholeText;

// Each mask is 100 bytes, so 3000 of them give 300,000 bytes of mask text alone, more than the
// 262,144 bytes of a 256k tmpfs.
TQKRecordConfig ManyMasks(size_t count, char fill) {
  TQKRecordConfig settings = ExampleSettings();
  settings.FileSearchMasks.assign(count, std::string(100, fill));
  return settings;
}

TEST(ConfigAtomicSave, ReplacesTheTargetOfASymbolicLink) {
  const std::string folder = sweepline::test::MakeFixtureDir("atomic");
  sweepline::test::WriteFile(folder + "/real/system.dat", "old");
  // The chain runs from link2.dat to link.dat (absolute) to real/system.dat (relative to the
  // folder). Saving through link2.dat must follow both links, rewrite the real file and leave both
  // links as links.
  ASSERT_EQ(0, symlink("real/system.dat", (folder + "/link.dat").c_str()));
  ASSERT_EQ(0, symlink((folder + "/link.dat").c_str(), (folder + "/link2.dat").c_str()));
  ASSERT_TRUE(SaveConfigFile(ExampleSettings(), folder + "/link2.dat"));
  struct stat info;
  ASSERT_EQ(0, lstat((folder + "/link.dat").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(0, lstat((folder + "/link2.dat").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ExampleDocument(), ReadWholeText(folder + "/real/system.dat"));
  EXPECT_EQ((std::vector<std::string>{"system.dat"}), FolderEntries(folder + "/real"));
}

TEST(ConfigAtomicSave, KeepsThePermissionsOfTheOldFile) {
  const std::string path = sweepline::test::MakeFixtureDir("atomic") + "/system.dat";
  sweepline::test::WriteFile(path, "old");
  ASSERT_EQ(0, chmod(path.c_str(), 0604));
  ASSERT_TRUE(SaveConfigFile(ExampleSettings(), path));
  struct stat info;
  ASSERT_EQ(0, stat(path.c_str(), &info));
  // Masking with 07777 keeps the set-id and sticky bits as well, so any extra bit set by the save
  // shows.
  EXPECT_EQ(0604u, info.st_mode & 07777);
}

TEST(ConfigAtomicSave, FullDiskKeepsTheOldFile) {
  const std::string folder = sweepline::test::MakeFixtureDir("atomic");
  ASSERT_EQ(0, mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k"));
  const std::string path = folder + "/system.dat";
  ASSERT_TRUE(SaveConfigFile(ExampleSettings(), path));
  TQKConfig config(path);
  config.Settings = ManyMasks(3000, 'x');
  // This save must fail for lack of space; the checks that follow show it left the first document
  // whole and no partial file behind.
  config.Save();
  EXPECT_EQ(ExampleDocument(), ReadWholeText(path));
  EXPECT_EQ((std::vector<std::string>{"system.dat"}), FolderEntries(folder));
  EXPECT_FALSE(SaveConfigFile(config.Settings, path));
}

TEST(ConfigAtomicSave, FolderInTheWayKeepsEverything) {
  const std::string folder = sweepline::test::MakeFixtureDir("atomic");
  sweepline::test::WriteFile(folder + "/system.dat/inside", "keep");
  EXPECT_FALSE(SaveConfigFile(ExampleSettings(), folder + "/system.dat"));
  EXPECT_EQ("keep", ReadWholeText(folder + "/system.dat/inside"));
  EXPECT_EQ((std::vector<std::string>{"system.dat"}), FolderEntries(folder));
  sweepline::test::WriteFile(folder + "/file", "plain");
  EXPECT_FALSE(SaveConfigFile(ExampleSettings(), folder + "/file/system.dat"));
  EXPECT_EQ("plain", ReadWholeText(folder + "/file"));
}

TEST(ConfigAtomicSave, KilledWhileSavingLeavesACompleteFile) {
  const std::string folder = sweepline::test::MakeFixtureDir("atomic");
  ASSERT_EQ(0, mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256m"));
  const std::string path = folder + "/system.dat";
  const std::string firstText(8 << 20, 'a');
  const std::string secondText(8 << 20, 'b');
  ASSERT_TRUE(ReplaceDocumentFile(path, firstText));
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        ReplaceDocumentFile(path, secondText);
        ReplaceDocumentFile(path, firstText);
      }
    }
    // The delay varies per round, e.g. round 3 waits 2000 + 23757 % 20000 = 5757 microseconds.
    usleep(static_cast<useconds_t>(2000 + 7919 * round % 20000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string text = ReadWholeText(path);
    EXPECT_TRUE(text == firstText || text == secondText) << text.size() << " bytes";
  }
}

}  // namespace
