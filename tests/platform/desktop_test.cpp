/*
 * Tests desktop helpers: opening a document through xdg-open and reading a volume label from mount
 * information. DesktopPrograms puts fake helper programs first on PATH; each records its arguments
 * to a file that ArgumentsOf waits for. VolumeLabels builds device files and a by-label link
 * folder, then passes VolumeLabelIn a mountinfo text built by Line.
 */
#include "platform/desktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "platform/linux/linux_volume_label.h"
#include "support/sandbox.h"

namespace {

using sweepline::test::MakeFixtureDir;
using sweepline::test::WriteFile;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The desktop's helper programs replaced by scripts that write their arguments, one per
// line, to <folder>/<program>.args (then "done"), and exit with a chosen status.
class DesktopPrograms : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeFixtureDir("desktop-bin");
    // The fixture folder comes first so the fake helper is found before any real one, and
    // /usr/bin:/bin stay so the script's sh, printf and mv still run.
    setenv("PATH", (folder_ + ":/usr/bin:/bin").c_str(), 1);
  }

  void FakeProgram(const std::string& name, int status) {
    const std::string path = folder_ + "/" + name;
    // The arguments go to a ".part" file that mv renames to ".args" only when complete, so
    // ArgumentsOf never reads a half-written list; the final "done" line shows the list is whole.
    WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + path +
                        ".part'\necho done >> '" + path + ".part'\nmv '" + path + ".part' '" +
                        path + ".args'\nexit " + std::to_string(status) + "\n");
    chmod(path.c_str(), 0755);
  }

  // The arguments the program was started with, waiting for it (at most about a minute).
  std::string ArgumentsOf(const std::string& name) {
    const std::string path = folder_ + "/" + name + ".args";
    // Polls 600 times at 100 ms, about 60 seconds. If the file never appears, ReadAll returns an
    // empty string and the comparison fails.
    for (int i = 0; i < 600 && !sweepline::test::Exists(path); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ReadAll(path);
  }

  std::string folder_;
};

TEST_F(DesktopPrograms, OpenDocumentHandsTheTargetOverUnchanged) {
  FakeProgram("xdg-open", 3);
  // Spaces, quotes and "&" must reach xdg-open as one unchanged argument; its exit status 3 must
  // not turn into an error.
  OpenWithDesktop("https://example.org/a b?c=1&d='2'");
  EXPECT_EQ("https://example.org/a b?c=1&d='2'\ndone\n", ArgumentsOf("xdg-open"));
}

TEST_F(DesktopPrograms, NothingToRunIsNoError) {
  // PATH now holds only the empty fixture folder, so no xdg-open exists; the call must return
  // without throwing.
  setenv("PATH", folder_.c_str(), 1);
  OpenWithDesktop("https://example.org/");
}

class VolumeLabels : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeFixtureDir("labels");
    WriteFile(dir_ + "/dev/sdb1", "");
    WriteFile(dir_ + "/dev/sdc1", "");
    mkdir((dir_ + "/by-label").c_str(), 0755);
    // The link name carries the escaped form "\x20" of a space; the tests expect the label read
    // back as "My Data".
    symlink("../dev/sdb1", (dir_ + "/by-label/My\\x20Data").c_str());
    symlink("../dev/sdc1", (dir_ + "/by-label/Backup").c_str());
    // A second device path leading to sdb1, so a mount whose source is this alias must still match
    // sdb1's label link.
    symlink(("../dev/sdb1"), (dir_ + "/dev/disk-alias").c_str());
  }

  // Builds one mountinfo line: mount ID, parent ID, major:minor, root, mount point, options, an
  // optional field, the "-" separator, file system type, source and super options.
  std::string Line(const std::string& mountPoint, const std::string& source) {
    return "36 35 98:0 / " + mountPoint + " rw,noatime master:1 - ext4 " + source + " rw\n";
  }

  std::string dir_;
};

TEST_F(VolumeLabels, LabelOfTheDeviceMountedAtTheRoot) {
  // "/media/my\\040disk" is the octal escape of a space in mountinfo, and the row "/media/my disk"
  // must match it. "/mnt/backup" is mounted twice, and the later sdc1 line is the one expected to
  // count.
  const std::string mountInfo = Line("/", "overlay") + Line("/media/usb", dir_ + "/dev/sdb1") +
                                Line("/media/my\\040disk", dir_ + "/dev/disk-alias") +
                                Line("/mnt/nas", "server:/export") +
                                Line("/mnt/backup", dir_ + "/dev/sdb1") +
                                Line("/mnt/backup", dir_ + "/dev/sdc1");
  const struct {
    const char* root;
    const char* label;
  } rows[] = {{"/media/usb", "My Data"},   {"/media/my disk", "My Data"},
              {"/", ""},                   {"/mnt/nas", ""},
              {"/mnt/backup", "Backup"},   {"/not/mounted", ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.root);
    EXPECT_EQ(row.label, VolumeLabelIn(row.root, mountInfo, dir_ + "/by-label"));
  }
}

TEST_F(VolumeLabels, NoLinkFolderMeansNoLabel) {
  // The link folder does not exist, so even a mounted device gets an empty label.
  EXPECT_EQ("", VolumeLabelIn("/media/usb", Line("/media/usb", dir_ + "/dev/sdb1"),
                              dir_ + "/missing"));
}

TEST_F(VolumeLabels, RootOfThisMachineDoesNotFail) {
  VolumeLabel("/");  // whatever the machine says; it must answer
}

}  // namespace
