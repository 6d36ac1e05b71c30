/*
 * Tests the split-archive name checks against a table. IsNumberedPart accepts a non-empty stem
 * followed by a dot and exactly three digits. IsArchivePart also requires the stem to end in an
 * archive extension after a dot, ignoring case. PartWhole strips the part number from a name.
 */
#include "engine/split_archive_parts.h"

#include <gtest/gtest.h>

namespace {

struct PartRow {
  const char* name;
  bool numbered;     // NAME.NNN
  bool archivePart;  // and NAME ends in an archive extension
};

// ".7z.001" counts because its stem is the extension itself after a dot. "7z.001" and
// "backup7z.001" fail because no dot precedes "7z". In "a.zip.bak.001" the extension is not the
// last one before the number, so it also fails.
const PartRow kPartRows[] = {
    {"backup.7z.001", true, true},   {"backup.7z.002", true, true},
    {"backup.7z.999", true, true},   {"disk.ZIP.003", true, true},
    {"a.rar.001", true, true},       {"a.tar.001", true, true},
    {"a.tar.gz.001", true, true},    {"a.xz.001", true, true},
    {"a.zst.001", true, true},       {"a.bz2.001", true, true},
    {"a.iso.001", true, true},       {"a.img.001", true, true},
    {".7z.001", true, true},         {"x.001", true, false},
    {"x.002", true, false},          {"7z.001", true, false},
    {"backup7z.001", true, false},   {"a.zip.bak.001", true, false},
    {".001", false, false},          {"x.01", false, false},
    {"x.0001", false, false},         {"x.00a", false, false},
    {"x_001", false, false},         {"backup.7z", false, false},
    {"a.zip.001.tmp", false, false},
};

TEST(SplitArchiveParts, NumberedPartsAndTheirArchives) {
  for (const PartRow& row : kPartRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.numbered, IsNumberedPart(row.name));
    EXPECT_EQ(row.archivePart, IsArchivePart(row.name));
  }
  EXPECT_EQ("backup.7z", PartWhole("backup.7z.001"));
}

}  // namespace
