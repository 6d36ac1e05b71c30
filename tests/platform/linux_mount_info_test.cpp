/*
 * Checks the parsing of a mountinfo table. Each field is unescaped from the kernel's
 * backslash-octal form, and each well-formed line becomes a MountRecord. VisibleMounts then drops
 * every mount that no path can reach, because another mount sits on it or on one of its ancestors.
 * The visibility cases go through VisiblePoints, which parses a table and keeps only the mount
 * points, in the order VisibleMounts returns them.
 */
#include "platform/linux/linux_mount_info.h"

#include <gtest/gtest.h>

namespace {

// One row of the unescape test: a label for the trace, the raw field as the table holds it, and
// the text UnescapeMountField must return.
struct UnescapeCase {
  const char* name;
  const char* field;
  const char* expected;
};

TEST(MountInfo, UnescapesTheKernelsOctalEscapes) {
  // A backslash is replaced only when exactly three octal digits with a value up to 0377 follow
  // it, so \040 becomes a space and \134 a backslash. Shorter, non-octal or over-a-byte sequences
  // such as \04, \089 and \400 stay as written, as does a lone trailing backslash. A digit right
  // after a complete escape is plain text, so \0401 gives a space followed by 1.
  const UnescapeCase cases[] = {
      {"plain", "/mnt/usb", "/mnt/usb"},
      {"space", "/media/My\\040Disk", "/media/My Disk"},
      {"tab", "/a\\011b", "/a\tb"},
      {"line feed", "/a\\012b", "/a\nb"},
      {"backslash", "/a\\134b", "/a\\b"},
      {"escape then digit", "/a\\0401", "/a 1"},
      {"two in a row", "\\040\\040", "  "},
      {"utf-8 byte", "/\\303\\251", "/\xc3\xa9"},
      {"too short", "/a\\04", "/a\\04"},
      {"trailing backslash", "/a\\", "/a\\"},
      {"not octal", "/a\\089", "/a\\089"},
      {"beyond a byte", "/a\\400", "/a\\400"},
  };
  for (const UnescapeCase& c : cases) {
    // SCOPED_TRACE puts the row's name on any failing expectation, so the loop runs through every
    // row and still shows which one broke.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, UnescapeMountField(c.field));
  }
}

TEST(MountInfo, ParsesEveryFieldWithAnyNumberOfOptionalFields) {
  // The three lines carry zero, two and one optional fields before the lone "-" separator. The
  // parser therefore has to find the filesystem type and the source by that marker, not by
  // position. An escaped space appears in one mount point and in one source.
  const std::string table =
      "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
      "36 28 98:0 /mnt1 /mnt\\040two rw,noatime master:1 shared:4 - ext3 /dev/root rw\n"
      "40 28 0:52 / /srv/share rw shared:7 - nfs4 server:/export\\040x rw,vers=4.2\n";
  const std::vector<MountRecord> records = ParseMountInfo(table);
  // ASSERT ends the test here on a wrong count, because the indexing below would otherwise read
  // past the vector.
  ASSERT_EQ(3u, records.size());

  EXPECT_EQ(28, records[0].mountId);
  EXPECT_EQ(1, records[0].parentId);
  EXPECT_EQ("254:0", records[0].device);
  EXPECT_EQ("/", records[0].root);
  EXPECT_EQ("/", records[0].mountPoint);
  EXPECT_EQ("ext4", records[0].fsType);
  EXPECT_EQ("/dev/vda", records[0].source);

  EXPECT_EQ(36, records[1].mountId);
  EXPECT_EQ(28, records[1].parentId);
  EXPECT_EQ("/mnt1", records[1].root);
  EXPECT_EQ("/mnt two", records[1].mountPoint);
  EXPECT_EQ("ext3", records[1].fsType);

  EXPECT_EQ("nfs4", records[2].fsType);
  EXPECT_EQ("server:/export x", records[2].source);
}

TEST(MountInfo, SkipsLinesWithoutTheMountinfoLayout) {
  // Only the last line is well formed. The empty line, the one-word line, the line without a "-"
  // separator, the line whose mount id is not a number and the line that ends at the separator are
  // each dropped. The final line still counts although no line feed ends it.
  const std::string table =
      "\n"
      "garbage\n"
      "12 1 0:1 / /nosep rw shared:1 ext4 /dev/x rw\n"
      "x 1 0:1 / /badid rw - ext4 /dev/x rw\n"
      "13 1 0:1 / /nosource rw -\n"
      "14 1 0:1 / /good rw - tmpfs tmpfs rw";  // last line without a line feed
  const std::vector<MountRecord> records = ParseMountInfo(table);
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("/good", records[0].mountPoint);
}

struct VisibilityCase {
  const char* name;
  const char* table;
  std::vector<std::string> visible;  // mount points, in table order
};

// Reduces a parsed table to the mount points VisibleMounts keeps, in its order, so a case can be
// compared as one vector.
std::vector<std::string> VisiblePoints(const char* table) {
  std::vector<std::string> points;
  for (const MountRecord& m : VisibleMounts(ParseMountInfo(table))) points.push_back(m.mountPoint);
  return points;
}

TEST(MountInfo, KeepsOnlyTheMountsAPathReaches) {
  // A mount at the same point as its parent, or a later sibling at the same point, covers the
  // earlier one, and the mounts on a covered mount go with it. Ancestry compares whole components,
  // so /ab is not under /a. Mounts whose parent chain loops never reach the root and all vanish.
  // Output keeps table order even when a child is listed before its parent.
  const VisibilityCase cases[] = {
      {"nested mounts all reachable",
       "1 0 8:1 / / rw - ext4 a rw\n"
       "2 1 8:2 / /home rw - ext4 b rw\n"
       "3 2 8:3 / /home/u rw - ext4 c rw\n",
       {"/", "/home", "/home/u"}},
      {"a mount stacked on another hides it",
       "1 0 8:1 / / rw - ext4 a rw\n"
       "2 1 8:2 / /data rw - ext4 b rw\n"
       "3 2 0:40 / /data rw - tmpfs t rw\n",
       {"/", "/data"}},
      {"the children of a covered mount are hidden with it",
       "1 0 8:1 / / rw - ext4 a rw\n"
       "2 1 8:2 / /data rw - ext4 b rw\n"
       "3 2 8:3 / /data/in rw - ext4 c rw\n"
       "4 2 0:40 / /data rw - tmpfs t rw\n",
       {"/", "/data"}},
      {"a sibling mounted above hides a mount below it",
       "1 0 8:1 / / rw - ext4 a rw\n"
       "2 1 8:2 / /a/b rw - ext4 b rw\n"
       "3 1 8:3 / /a rw - ext4 c rw\n"
       "4 3 8:4 / /a/b rw - ext4 d rw\n",
       {"/", "/a", "/a/b"}},
      {"of two siblings at one point the later wins",
       "1 0 8:1 / / rw - ext4 a rw\n"
       "2 1 8:2 / /x rw - ext4 b rw\n"
       "3 1 8:3 / /x rw - ext4 c rw\n",
       {"/", "/x"}},
      {"a sibling at a longer name is no ancestor",
       "1 0 8:1 / / rw - ext4 a rw\n"
       "2 1 8:2 / /a rw - ext4 b rw\n"
       "3 1 8:3 / /ab rw - ext4 c rw\n",
       {"/", "/a", "/ab"}},
      {"a mount stacked three times",
       "1 0 8:1 / / rw - ext4 a rw\n"
       "2 1 8:2 / /s rw - ext4 b rw\n"
       "3 2 8:3 / /s rw - ext4 c rw\n"
       "4 3 8:4 / /s rw - ext4 d rw\n"
       "5 4 8:5 / /s/in rw - ext4 e rw\n",
       {"/", "/s", "/s/in"}},
      {"a loop in a damaged table",
       "1 0 8:1 / / rw - ext4 a rw\n"
       "2 3 8:2 / /x rw - ext4 b rw\n"
       "3 2 8:3 / /x/y rw - ext4 c rw\n",
       {"/"}},
      {"a mount listed before its parent",
       "5 4 8:5 / /late/child rw - ext4 e rw\n"
       "1 0 8:1 / / rw - ext4 a rw\n"
       "4 1 8:4 / /late rw - ext4 d rw\n",
       {"/late/child", "/", "/late"}},
  };
  for (const VisibilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.visible, VisiblePoints(c.table));
  }
  // Which of the two mounts at one point stays matters: the top one is what a path reaches.
  const auto stacked = VisibleMounts(ParseMountInfo(cases[1].table));
  ASSERT_EQ(2u, stacked.size());
  EXPECT_EQ("tmpfs", stacked[1].fsType);
}

}  // namespace
