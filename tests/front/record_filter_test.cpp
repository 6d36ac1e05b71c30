// The review's filters over real records: a group, a text in the path, or both.
#include <gtest/gtest.h>

#include "engine/qk_files.h"
#include "front/record_columns.h"

namespace {

// Three records are added with groups 2, 16 and 16. Clearing the exception masks leaves nothing to
// keep them out. A filter is a group, where -1 means any group, and a text matched anywhere in the
// whole path. ASCII letters match without regard to case, while non-ASCII text matches only by its
// exact bytes, so "ï" finds only the third record. Both parts must hold.
TEST(RecordFilter, GroupAndText) {
  TQKConfig config("");
  config.Settings.Exceptions.FileMasks.clear();
  TQKFileList list(config);
  list.Add("/home/u/.cache/mozilla/Profiles/abc/cache2/entry", 10, 0, 2);
  list.Add("/tmp/Report.TMP", 10, 0, 16);
  list.Add("/tmp/naïve-Ü.tmp", 10, 0, 16);
  const struct {
    const char* name;
    TQKRecordFilter filter;
    std::vector<bool> accepted;
  } cases[] = {
      {"no filter", {}, {true, true, true}},
      {"one group", {16, ""}, {false, true, true}},
      {"text in any group, letters without regard to case", {-1, "report.tmp"}, {false, true, false}},
      {"text in a folder name", {-1, "PROFILES"}, {true, false, false}},
      {"text across the last separator", {-1, "CACHE2/ENT"}, {true, false, false}},
      {"text across the last separator, ending with it", {-1, "abc/cache2/"}, {true, false, false}},
      {"text beginning at the last separator", {-1, "/report"}, {false, true, false}},
      {"the whole path", {-1, "/TMP/REPORT.TMP"}, {false, true, false}},
      {"text beyond the path's end", {-1, "report.tmpx"}, {false, false, false}},
      {"group and text both", {2, "report"}, {false, false, false}},
      {"non-ASCII text by its bytes", {-1, "ï"}, {false, false, true}},
      {"text longer than any path", {-1, std::string(200, 'x')}, {false, false, false}},
  };
  for (const auto& c : cases) {
    // `accepted` is indexed in the order the records were added.
    for (int i = 0; i < list.Count(); ++i)
      EXPECT_EQ(c.accepted[i], c.filter.Accepts(list.Items(i))) << c.name << ", record " << i;
  }
}

}  // namespace
