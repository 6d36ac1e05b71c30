/*
 * Loads damaged, self-expanding and oversized documents through LoadOverExample, which writes each
 * to one tmpfs file and reads it over ExampleSettings. Cut or NUL-damaged documents must keep
 * every setting the surviving text did not reach, compared as Describe texts. Entity rows must
 * stay under a size bound and still read the mask after the expansion. The 50 MiB rows check how
 * many masks come through and the first one's length.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "config/qk_config_file.h"
#include "config_fixture.h"
#include "support/sandbox.h"

namespace {

using sweepline::test::Describe;
using sweepline::test::ExampleDocument;
using sweepline::test::ExampleSettings;
using sweepline::test::LoadOverExample;

// `got` is the start of `full`: its entries are full's, except that the last may be cut.
::testing::AssertionResult IsCutListOf(const TStringList& got, const TStringList& full) {
  // A cut list is a prefix: full {"*.bak","*.tmp"} accepts {"*.bak","*.t"} and {"*.bak"} but not
  // {"*.tmp"}.
  if (got.size() > full.size()) return ::testing::AssertionFailure() << "longer than the full list";
  for (size_t i = 0; i < got.size(); ++i) {
    const bool last = i + 1 == got.size();
    // Only the final entry may differ, and then only as a leading part of the full entry, as a cut
    // inside its text leaves it.
    if (got[i] != full[i] && !(last && full[i].compare(0, got[i].size(), got[i]) == 0))
      return ::testing::AssertionFailure() << "entry " << i << " is [" << got[i] << "]";
  }
  return ::testing::AssertionSuccess();
}

// Loading the example document cut anywhere (or ended there by a NUL byte) keeps every
// setting that the part before the cut did not reach.
void ExpectLoadsAsCut(const TQKRecordConfig& got) {
  const TQKRecordConfig example = ExampleSettings();
  EXPECT_TRUE(got.Language == "en" || got.Language == "e") << got.Language;
  EXPECT_TRUE(IsCutListOf(got.FileSearchMasks, example.FileSearchMasks));
  EXPECT_TRUE(IsCutListOf(got.Exceptions.FileMasks, example.Exceptions.FileMasks));
  EXPECT_TRUE(IsCutListOf(got.Exceptions.DirectoryMasks, example.Exceptions.DirectoryMasks));
  EXPECT_TRUE(IsCutListOf(got.AdditionalOptions.ApplicationCacheKeepList,
                          example.AdditionalOptions.ApplicationCacheKeepList));
  // Starting from the example and copying in only the parts a cut may change makes Describe
  // compare every other flag, and the /home drive, against the example.
  TQKRecordConfig sameFlags = example;
  sameFlags.FileSearchMasks = got.FileSearchMasks;
  sameFlags.Exceptions = got.Exceptions;
  sameFlags.AdditionalOptions.ApplicationCacheKeepList =
      got.AdditionalOptions.ApplicationCacheKeepList;
  // Only the first drive's tick is taken from the result; the /home entry must still match the
  // example's 0.
  sameFlags.Drives.Entries[0].Ticked = got.Drives.Entries[0].Ticked;
  sameFlags.Language = got.Language;
  // A cut inside the number leaves its first digit.
  const uint32_t age = got.AdditionalOptions.TemporaryMinimumAge;
  EXPECT_TRUE(age == 24 || age == 2) << age;
  sameFlags.AdditionalOptions.TemporaryMinimumAge = age;
  EXPECT_EQ(Describe(sameFlags), Describe(got));
}

TEST(ConfigHostile, TruncatedAnywhere) {
  const std::string document = ExampleDocument();
  for (size_t cut = 0; cut < document.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    ExpectLoadsAsCut(LoadOverExample(document.substr(0, cut)));
  }
}

TEST(ConfigHostile, NulByteEndsTheDocument) {
  const std::string document = ExampleDocument();
  // Every 13th position gets a NUL, and the load must equal loading the text cut there, e.g. a NUL
  // at 26 behaves like the first 26 bytes.
  for (size_t at = 0; at < document.size(); at += 13) {
    SCOPED_TRACE("NUL at " + std::to_string(at));
    std::string damaged = document;
    damaged[at] = '\0';
    const TQKRecordConfig got = LoadOverExample(damaged);
    EXPECT_EQ(Describe(LoadOverExample(document.substr(0, at))), Describe(got));
  }
}

std::string MaskDocument(const std::string& subset, const std::string& mask) {
  return "<?xml version=\"1.0\"?><!DOCTYPE ORX [" + subset +
         "]><ORX><FileSearchMasks><FileMask>" + mask + "</FileMask><FileMask>end</FileMask>"
         "</FileSearchMasks></ORX>";
}

TEST(ConfigHostile, EntityBombsEndWithinBounds) {
  std::string laughs = "<!ENTITY l0 \"lol\">";
  // Each level holds ten references to the one below, so l9 expands to 10^9 copies of the 3-byte
  // l0, about 3 GB.
  for (int level = 1; level <= 9; ++level) {
    std::string value;
    for (int i = 0; i < 10; ++i) value += "&l" + std::to_string(level - 1) + ";";
    laughs += "<!ENTITY l" + std::to_string(level) + " \"" + value + "\">";
  }
  const struct {
    const char* row;
    std::string document;
  } rows[] = {
      {"billion laughs", MaskDocument(laughs, "&l9;")},
      {"self reference", MaskDocument("<!ENTITY a \"x&a;\">", "&a;")},
      {"quadratic blowup", MaskDocument("<!ENTITY big \"" + std::string(1 << 20, 'x') + "\">",
                                        [] {
                                          std::string refs;
                                          for (int i = 0; i < 500; ++i) refs += "&big;";
                                          return refs;
                                        }())},
      {"bomb in the language", "<!DOCTYPE ORX [" + laughs + "]><ORX Language=\"&l9;\"><FileSearchMasks>"
                               "<FileMask>end</FileMask></FileSearchMasks></ORX>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    const TQKRecordConfig got = LoadOverExample(row.document);
    size_t total = got.Language.size();
    for (const std::string& mask : got.FileSearchMasks) total += mask.size();
    // The bound is 80 MiB of loaded text, far below what any of these rows would expand to in
    // full.
    EXPECT_LE(total, 80u << 20);
    ASSERT_FALSE(got.FileSearchMasks.empty());
    // The mask after the entity must still be read as the last one.
    EXPECT_EQ("end", got.FileSearchMasks.back());
  }
}

TEST(ConfigHostile, FiftyMegabyteFiles) {
  constexpr size_t kSize = 50u << 20;
  std::mt19937 random(4);
  std::string noise(kSize, '\0');
  // Values run from 1 to 255, so the noise holds no NUL byte; the fixed seed gives the same bytes
  // on each run.
  for (char& c : noise) c = static_cast<char>(random() % 255 + 1);
  std::string items = "<ORX><FileSearchMasks>";
  while (items.size() < kSize) items += "<FileMask>x</FileMask>";
  // Each item is 22 bytes and the opening and closing tags add 46, so (items.size() - 45) / 22 in
  // the rows gives back the exact item count.
  items += "</FileSearchMasks></ORX>";
  const struct {
    const char* row;
    std::string document;
    size_t masks;
    size_t firstMaskSize;
  } rows[] = {
      {"random bytes", noise, 44, 5},  // the factory masks
      {"one huge mask", "<ORX><FileSearchMasks><FileMask>" + std::string(kSize, 'm') + "</FileMask>"
                        "</FileSearchMasks></ORX>", 1, kSize},
      {"millions of masks", items, (items.size() - 45) / 22, 1},
      {"one tag with millions of attributes", "<ORX" + [] {
         std::string attributes;
         while (attributes.size() < kSize) attributes += " Version=\"\"";
         return attributes;
       }() + " Language=\"fr\"/>", 44, 5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    const TQKRecordConfig got = LoadOverExample(row.document);
    // The random-bytes and single-tag rows expect the 44 factory masks, the first 5 bytes long, as
    // no FileSearchMasks element reaches the loader.
    ASSERT_EQ(row.masks, got.FileSearchMasks.size());
    EXPECT_EQ(row.firstMaskSize, got.FileSearchMasks[0].size());
  }
}

}  // namespace
