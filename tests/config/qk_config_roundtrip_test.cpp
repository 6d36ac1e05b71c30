/*
 * Saves settings with SaveConfigFile or TQKConfig::Save, then loads them back over different
 * starting values. Fields that come back equal to what was saved prove that the file carries them.
 * Masks come back normalised: ends trimmed, whitespace runs collapsed, and empty ones dropped.
 * Language, flags, modes and drive ticks return exactly as saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/qk_config_file.h"
#include "config_fixture.h"
#include "support/sandbox.h"

namespace {

using sweepline::test::Describe;
using sweepline::test::ExampleSettings;

// Loads over ExampleSettings, so any field the file does not carry shows the example's value.
// EXPECT_TRUE lets the load still run after a failed save.
TQKRecordConfig SaveAndLoad(const TQKRecordConfig& settings) {
  const std::string path = sweepline::test::MakeFixtureDir("roundtrip") + "/system.dat";
  EXPECT_TRUE(SaveConfigFile(settings, path));
  TQKRecordConfig loaded = ExampleSettings();
  LoadConfigFile(path, loaded);
  return loaded;
}

// Markup characters and entity-like text come back literal, so saving escapes and loading
// unescapes exactly once. Bytes that are not valid UTF-8 pass through unchanged. A CRLF counts as
// whitespace and becomes one space.
TEST(ConfigRoundTrip, AwkwardMasksComeBackTrimmed) {
  const struct {
    std::string saved;
    std::string loaded;
  } rows[] = {
      {"a&b", "a&b"},
      {"<x>", "<x>"},
      {"\"double\" 'single'", "\"double\" 'single'"},
      {"&amp; &#65; &lt;", "&amp; &#65; &lt;"},
      {"]]> <!-- -->", "]]> <!-- -->"},
      {"caf\xC3\xA9 na\xC3\xAFve \xC3\x85ngstr\xC3\xB6m", "caf\xC3\xA9 na\xC3\xAFve \xC3\x85ngstr\xC3\xB6m"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E*.txt", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E*.txt"},
      {"\xF0\x9F\x98\x80 emoji", "\xF0\x9F\x98\x80 emoji"},
      {"not UTF-8 \xFF\xFE", "not UTF-8 \xFF\xFE"},
      {"  leading", "leading"},
      {"double  space", "double space"},
      {"trailing \t", "trailing"},
      {"line\r\nbreak", "line break"},
      {"%s %d", "%s %d"},
  };
  TQKRecordConfig settings = ExampleSettings();
  settings.FileSearchMasks.clear();
  for (const auto& row : rows) settings.FileSearchMasks.push_back(row.saved);
  // An empty mask and an all-space mask both vanish on the way back, leaving only "kept".
  settings.Exceptions.FileMasks = {"", "   ", "kept"};
  // The same list goes through the directory-mask section too, so both sections show the same
  // escaping and trimming.
  settings.Exceptions.DirectoryMasks = settings.FileSearchMasks;
  const TQKRecordConfig loaded = SaveAndLoad(settings);
  ASSERT_EQ(std::size(rows), loaded.FileSearchMasks.size());
  ASSERT_EQ(std::size(rows), loaded.Exceptions.DirectoryMasks.size());
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].saved);
    EXPECT_EQ(rows[i].loaded, loaded.FileSearchMasks[i]);
    EXPECT_EQ(rows[i].loaded, loaded.Exceptions.DirectoryMasks[i]);
  }
  EXPECT_EQ(TStringList{"kept"}, loaded.Exceptions.FileMasks);
}

TEST(ConfigRoundTrip, LanguageFlagsModesAndDrivesComeBackUnchanged) {
  // "  spaced  out  " comes back unchanged: unlike mask text, the Language attribute is not
  // trimmed.
  const char* languages[] = {"de_AT", "x&y<z\"q'", "  spaced  out  ", "\xC3\xA9"};
  const TQKDeleteMode modes[] = {dmRemove, dmMoveToRecycleBin, dmShred};
  for (size_t i = 0; i < std::size(languages); ++i) {
    SCOPED_TRACE(languages[i]);
    TQKRecordConfig settings = ExampleSettings();
    settings.Language = languages[i];
    // Over four rows this covers every delete mode (i % 3) and confirmation values 0, 7, 14 and
    // 21.
    settings.DeleteFiles = {modes[i % 3], static_cast<TQKFlag>(i * 7)};
    settings.Browsers = {0, 2, 128, 255, 0, {0, 9, 1}};
    settings.AdditionalOptions = {0,
                                  1,
                                  2,
                                  3,
                                  4,
                                  static_cast<TQKFlag>(250 + i),
                                  24,
                                  static_cast<TQKFlag>(i),
                                  static_cast<TQKFlag>(i + 1),
                                  static_cast<TQKFlag>(3 - i),
                                  static_cast<TQKFlag>(200 + i),
                                  {"cache-*", i % 2 ? "x&y<z" : "pip"}};
    settings.Drives.Entries = {{0, "/"}, {1, "/home"}, {1, "/media/My Disk"}};
    TQKRecordConfig expected = settings;
    TQKRecordConfig loaded = ExampleSettings();
    // The starting ticks are the opposite of the saved ones on the same roots. A match therefore
    // proves the file both ticks and unticks entries.
    loaded.Drives.Entries = {{1, "/"}, {0, "/home"}, {0, "/media/My Disk"}};
    const std::string path = sweepline::test::MakeFixtureDir("roundtrip") + "/system.dat";
    ASSERT_TRUE(SaveConfigFile(settings, path));
    LoadConfigFile(path, loaded);
    EXPECT_EQ(Describe(expected), Describe(loaded));
  }
}

// The path's "conf" folder does not exist yet, so Save has to create it before Load can read the
// file.
TEST(ConfigRoundTrip, TQKConfigSavesAndLoadsItsSettings) {
  const std::string path = sweepline::test::MakeFixtureDir("roundtrip") + "/conf/system.dat";
  TQKConfig saving(path);
  saving.Settings = ExampleSettings();
  saving.Settings.FileSearchMasks = {"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.tmp", "r\xC3\xA9sum\xC3\xA9 *.bak"};
  saving.Save();
  TQKConfig loading(path);
  loading.Settings = ExampleSettings();
  loading.Load();
  EXPECT_EQ(Describe(saving.Settings), Describe(loading.Settings));
}

}  // namespace
