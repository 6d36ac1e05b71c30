/*
 * Tests DirectoryReader and FileSystem on real fixture folders. The checks cover entry types taken
 * without following links, Stat and Lookup on the entry itself, directories larger than one
 * buffer, and names of every length read from a reused buffer. OpenChild must refuse links and
 * stop at mount points, and owners must be judged against system accounts and the calling user.
 * The final test runs a walk on another thread to show that a FUSE mount that never answers is
 * reported as a mount point without blocking.
 */
#include "platform/file_system.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

// Turns a type into text so that failed comparisons print readable names.
const char* TypeName(EntryType type) {
  switch (type) {
    case EntryType::File: return "file";
    case EntryType::Directory: return "directory";
    case EntryType::Link: return "link";
    case EntryType::Special: return "special";
  }
  return "?";
}

std::map<std::string, std::string> ReadAll(DirectoryReader& reader) {
  std::map<std::string, std::string> entries;
  std::string_view name;
  EntryType type;
  while (reader.Next(name, type)) {
    // Reading one byte past the name checks that it ends in a NUL, which callers rely on when they
    // pass name.data() on as a C string.
    EXPECT_EQ('\0', name.data()[name.size()]) << "name not NUL-terminated";
    // emplace fails on a name already seen, so an entry reported twice fails the test.
    EXPECT_TRUE(entries.emplace(std::string(name), TypeName(type)).second) << name;
  }
  return entries;
}

// A folder with one entry of every kind, including awkward names.
std::string MakeMixedFolder() {
  const std::string dir = MakeFixtureDir("mixed");
  WriteFile(dir + "/file", "12345");
  MakeDirs(dir + "/dir");
  MakeSymlink("file", dir + "/link-to-file");
  MakeSymlink("dir", dir + "/link-to-dir");
  MakeSymlink("/nonexistent", dir + "/dangling");
  MakeFifo(dir + "/fifo");
  MakeSocket(dir + "/sock");
  MakeDevice(dir + "/null");
  WriteFile(dir + "/with space", "");
  WriteFile(dir + "/new\nline", "");
  // The name holds bytes that are not valid UTF-8 and must come back byte for byte.
  WriteFile(dir + "/bad\xff\xfe", "");
  return dir;
}

TEST(DirectoryReader, ListsEveryEntryOnceWithItsOwnType) {
  const std::string dir = MakeMixedFolder();
  auto reader = FileSystem::Default().OpenDirectory(dir);
  ASSERT_TRUE(reader);
  // Links, including the one to a folder and the dangling one, count as "link" and are never
  // followed; fifo, socket and device are all "special".
  const std::map<std::string, std::string> expected = {
      {"file", "file"},         {"dir", "directory"},   {"link-to-file", "link"},
      {"link-to-dir", "link"},  {"dangling", "link"},    {"fifo", "special"},
      {"sock", "special"},      {"null", "special"},     {"with space", "file"},
      {"new\nline", "file"},    {"bad\xff\xfe", "file"}};
  EXPECT_EQ(expected, ReadAll(*reader));
}

TEST(DirectoryReader, StatTakesEntriesAsTheyAre) {
  const std::string dir = MakeMixedFolder();
  WriteFile(dir + "/readonly", "abc");
  chmod((dir + "/readonly").c_str(), 0444);
  WriteFile(dir + "/owner-write-only", "abc");
  chmod((dir + "/owner-write-only").c_str(), 0200);
  auto reader = FileSystem::Default().OpenDirectory(dir);
  ASSERT_TRUE(reader);
  struct Row {
    const char* name;
    EntryType type;
    int64_t size;
    bool readOnly;
  };
  // Stat reports the entry itself: a link has size 0, not the size of its target. readOnly is
  // expected only where no write bit is set, so 0200 counts as writable even though it is
  // unreadable.
  const Row rows[] = {
      {"file", EntryType::File, 5, false},
      {"dir", EntryType::Directory, 0, false},
      {"link-to-file", EntryType::Link, 0, false},
      {"link-to-dir", EntryType::Link, 0, false},
      {"fifo", EntryType::Special, 0, false},
      {"readonly", EntryType::File, 3, true},
      {"owner-write-only", EntryType::File, 3, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EntryInfo info;
    ASSERT_TRUE(reader->Stat(row.name, info));
    EXPECT_STREQ(TypeName(row.type), TypeName(info.type));
    EXPECT_EQ(row.size, info.size);
    EXPECT_EQ(row.readOnly, info.readOnly);
  }
  EntryInfo info;
  EXPECT_FALSE(reader->Stat("missing", info));
}

TEST(DirectoryReader, ReadsFoldersLargerThanOneBuffer) {
  const std::string dir = MakeFixtureDir("large");
  // 600 names of about 203 bytes each come to roughly 122,000 bytes of names, so the reader has to
  // refill its buffer.
  const std::string longName(200, 'n');
  std::set<std::string> expected;
  for (int i = 0; i < 600; ++i) {
    expected.insert(longName + std::to_string(i));
    WriteFile(dir + "/" + longName + std::to_string(i), "");
  }
  auto reader = FileSystem::Default().OpenDirectory(dir);
  ASSERT_TRUE(reader);
  std::set<std::string> seen;
  for (const auto& [name, type] : ReadAll(*reader)) seen.insert(name);
  EXPECT_EQ(expected, seen);
}

// A name's length is taken from the end of its record, where the bytes after its NUL are
// whatever the buffer held before: the folder of long names is read first, into the buffer the
// next reader on the thread takes over. Every length a name can have, in ASCII and in bytes
// beyond it.
TEST(DirectoryReader, NamesOfEveryLengthComeWholeFromABufferUsedBefore) {
  const std::string longNames = MakeFixtureDir("long-names");
  // 250 'x' plus five digits (10000 to 10099) give 100 names of the longest length, 255 bytes,
  // which fill the buffer with non-NUL bytes.
  for (int i = 0; i < 100; ++i)
    WriteFile(longNames + "/" + std::string(250, 'x') + std::to_string(10000 + i), "");
  const std::string dir = MakeFixtureDir("every-length");
  std::set<std::string> expected;
  // Lengths 1 to 255 each get a name of one repeated letter. Even lengths also get a name made of
  // two-byte pairs, so multibyte names of every even length are read too.
  for (size_t length = 1; length <= 255; ++length) {
    const std::string name(length, static_cast<char>('a' + length % 26));
    expected.insert(name);
    WriteFile(dir + "/" + name, "");
    if (length % 2 != 0) continue;
    std::string accented;  // bytes with the high bit set
    while (accented.size() < length) accented += "\xC3\xA9";
    expected.insert(accented);
    WriteFile(dir + "/" + accented, "");
  }
  // Two rounds make the second read of the long names refill a buffer that has already held the
  // short names.
  for (int round = 0; round < 2; ++round) {
    auto before = FileSystem::Default().OpenDirectory(longNames);
    ASSERT_TRUE(before);
    EXPECT_EQ(100u, ReadAll(*before).size());
    // The first reader is released before the next one opens, so the next reader takes over its
    // buffer.
    before.reset();
    auto reader = FileSystem::Default().OpenDirectory(dir);
    ASSERT_TRUE(reader);
    std::set<std::string> seen;
    for (const auto& [name, type] : ReadAll(*reader)) seen.insert(name);
    EXPECT_EQ(expected, seen);
  }
}

TEST(DirectoryReader, OpenChildNeverFollowsNorCrossesMounts) {
  const std::string dir = MakeMixedFolder();
  WriteFile(dir + "/dir/inner", "x");
  MakeDirs(dir + "/bound-onto-itself");
  BindMountOnItself(dir + "/bound-onto-itself");
  const std::string other = MakeFixtureDir("other");
  MakeDirs(dir + "/mounted-over");
  // A bind mount of another folder, so this mount point leads into a different tree; the
  // bound-onto-itself folder shows the same contents it had.
  ASSERT_EQ(0, mount(other.c_str(), (dir + "/mounted-over").c_str(), nullptr, MS_BIND, nullptr));

  auto reader = FileSystem::Default().OpenDirectory(dir);
  ASSERT_TRUE(reader);
  struct Row {
    const char* name;
    OpenResult expected;
  };
  const Row rows[] = {
      {"dir", OpenResult::Opened},
      {"link-to-dir", OpenResult::NotDirectory},
      {"file", OpenResult::NotDirectory},
      {"fifo", OpenResult::NotDirectory},
      {"missing", OpenResult::NotDirectory},
      {"bound-onto-itself", OpenResult::MountPoint},
      {"mounted-over", OpenResult::MountPoint},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<DirectoryReader> child;
    EntryInfo info;
    EXPECT_EQ(static_cast<int>(row.expected),
              static_cast<int>(reader->OpenChild(row.name, child, info)));
    EXPECT_EQ(row.expected == OpenResult::Opened, child != nullptr);
  }
  std::unique_ptr<DirectoryReader> child;
  EntryInfo info;
  ASSERT_EQ(OpenResult::Opened, reader->OpenChild("dir", child, info));
  EXPECT_EQ(EntryType::Directory, info.type);
  EXPECT_EQ((std::map<std::string, std::string>{{"inner", "file"}}), ReadAll(*child));
}

TEST(DirectoryReader, ADriveRootOpensAndItsFoldersAreOfTheSameMount) {
  const std::string drive = MakeFixtureDrive("drive");
  MakeDirs(drive + "/sub");
  auto reader = FileSystem::Default().OpenDirectory(drive);
  ASSERT_TRUE(reader);
  std::unique_ptr<DirectoryReader> child;
  EntryInfo info;
  // A subfolder on the same mount as the drive root must open, not count as a mount point.
  EXPECT_EQ(OpenResult::Opened, reader->OpenChild("sub", child, info));
}

TEST(FileSystem, OpenDirectoryRefusesALinkEvenWithATrailingSlash) {
  const std::string dir = MakeMixedFolder();
  EXPECT_TRUE(FileSystem::Default().OpenDirectory(dir + "/dir/"));
  // A trailing slash would make ordinary path resolution follow the link, but OpenDirectory must
  // still refuse it.
  EXPECT_FALSE(FileSystem::Default().OpenDirectory(dir + "/link-to-dir"));
  EXPECT_FALSE(FileSystem::Default().OpenDirectory(dir + "/link-to-dir/"));
  EXPECT_FALSE(FileSystem::Default().OpenDirectory(dir + "/file"));
  EXPECT_FALSE(FileSystem::Default().OpenDirectory(dir + "/missing"));
}

TEST(FileSystem, LookupTakesTheLastComponentAsItIs) {
  const std::string dir = MakeMixedFolder();
  struct Row {
    std::string path;
    bool found;
    EntryType type;
    int64_t size;
  };
  const Row rows[] = {
      {dir + "/file", true, EntryType::File, 5},
      {dir + "/link-to-file", true, EntryType::Link, 0},
      {dir + "/link-to-dir/", true, EntryType::Link, 0},
      {dir + "/dangling", true, EntryType::Link, 0},
      {dir + "/dir", true, EntryType::Directory, 0},
      {dir + "/sock", true, EntryType::Special, 0},
      {dir + "/missing", false, EntryType::Special, 0},
      {"", false, EntryType::Special, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EntryInfo info;
    ASSERT_EQ(row.found, FileSystem::Default().Lookup(row.path, info));
    if (!row.found) continue;
    EXPECT_STREQ(TypeName(row.type), TypeName(info.type));
    EXPECT_EQ(row.size, info.size);
  }
}

TEST(FileSystem, OwnersAreJudgedAgainstUidMinAndTheCaller) {
  const std::string dir = MakeFixtureDir("owners");
  WriteFile(dir + "/by-root", "");
  WriteFile(dir + "/by-system", "");
  SetOwner(dir + "/by-system", kSystemUid);
  WriteFile(dir + "/by-user", "");
  SetOwner(dir + "/by-user", kOrdinaryUid);
  MakeDirs(dir + "/private");
  chmod((dir + "/private").c_str(), 0700);

  // Builds one string: for each file, whether its owner is a system account and whether it belongs
  // to another user than the caller, followed by whether the 0700 folder can be opened.
  auto describe = [&] {
    std::string out;
    auto reader = FileSystem::Default().OpenDirectory(dir);
    if (!reader) return std::string("cannot open");
    for (const char* name : {"by-root", "by-system", "by-user"}) {
      EntryInfo info;
      if (!reader->Stat(name, info)) return std::string("cannot stat ") + name;
      out += std::string(name) + (info.systemAccount ? " system" : " ordinary") +
             (info.otherUser ? " other;" : " own;");
    }
    std::unique_ptr<DirectoryReader> child;
    EntryInfo info;
    out += reader->OpenChild("private", child, info) == OpenResult::Unreadable ? "unreadable"
                                                                                : "readable";
    return out;
  };
  // Run by root, every file counts as the caller's own and the private folder is readable. Run as
  // kOrdinaryUid, only by-user is its own, and the folder owned by root becomes unreadable.
  EXPECT_EQ("by-root system own;by-system system own;by-user ordinary own;readable", describe());
  EXPECT_EQ("by-root system other;by-system system other;by-user ordinary own;unreadable",
            RunAsUser(kOrdinaryUid, describe));
}

}  // namespace

TEST(DirectoryReader, AMountThatNeverAnswersIsPassedOverWithoutBeingTouched) {
  const std::string drive = MakeFixtureDrive("silent-fuse");
  MakeDirs(drive + "/home/sshfs");
  WriteFile(drive + "/home/note.tmp", "x");
  SilentFuseMount fuse(drive + "/home/sshfs");
  ASSERT_TRUE(fuse.mounted()) << std::strerror(errno);
  // The walk runs on its own thread so that a hang inside the mount can be detected rather than
  // stall the test.
  auto walk = std::async(std::launch::async, [&] {
    std::map<std::string, OpenResult> seen;
    auto home = FileSystem::Default().OpenDirectory(drive + "/home");
    if (!home) return seen;
    std::string_view name;
    EntryType type;
    while (home->Next(name, type)) {
      std::unique_ptr<DirectoryReader> child;
      EntryInfo info;
      seen[std::string(name)] =
          type == EntryType::Directory ? home->OpenChild(name.data(), child, info)
                                       : OpenResult::NotDirectory;
    }
    return seen;
  });
  // Ten seconds is the limit; if the walk is still running, aborting the mount releases it so the
  // future can be joined before the failure is reported.
  if (walk.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    fuse.Abort();  // frees the walk, so the test ends
    walk.wait();
    FAIL() << "the walk waited on the mount";
  }
  EXPECT_EQ((std::map<std::string, OpenResult>{{"sshfs", OpenResult::MountPoint},
                                               {"note.tmp", OpenResult::NotDirectory}}),
            walk.get());
}
