/*
 * Checks the text that saving produces: the exact bytes of the example document, the factory
 * layout for this machine, and single lines for escaping, empty sections, delete modes, flag bytes
 * and drives. ConfigDocumentText gives the document without writing a file, while SaveConfigFile
 * and TQKConfig::Save write it, creating missing folders.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/qk_config_file.h"
#include "config_fixture.h"
#include "support/config_cli_run.h"
#include "support/sandbox.h"

namespace {

using sweepline::test::ExampleDocument;
using sweepline::test::ExampleSettings;
using sweepline::test::ReadWholeText;

// ExampleDocument is the fixed expected text, compared byte for byte, CRLF line ends included.
TEST(ConfigSave, WritesTheExampleDocumentByteForByte) {
  const std::string path = sweepline::test::MakeFixtureDir("save") + "/system.dat";
  TQKConfig config(path);
  config.Settings = ExampleSettings();
  config.Save();
  EXPECT_EQ(ExampleDocument(), ReadWholeText(path));
}

// The factory defaults depend on this machine's detected browsers and drives. The expected
// document is therefore built from the same values that the config object holds.
TEST(ConfigSave, FactoryDefaultsOfThisMachineGiveTheExampleLayout) {
  const std::string path = sweepline::test::MakeFixtureDir("save") + "/system.dat";
  const TQKConfig config(path);
  config.Save();
  const TQKInstalledBrowsers& b = config.InstalledBrowsers;
  // The attribute order here must match the order the saver writes.
  const std::string browsers = "InternetExplorer=\"" + std::to_string(b.InternetExplorer) +
                               "\" Firefox=\"" + std::to_string(b.Firefox) + "\" Opera=\"" +
                               std::to_string(b.Opera) + "\" Safari=\"" + std::to_string(b.Safari) +
                               "\" Chrome=\"" + std::to_string(b.Chrome) + "\"";
  // Only ticked entries appear in the file, and each is written by its Letter field.
  TStringList ticked;
  for (const TQKDriveEntry& drive : config.Defaults.Drives.Entries)
    if (drive.Ticked) ticked.push_back(drive.Letter);
  EXPECT_EQ(sweepline::test::FactoryDocument(config.Defaults.Language, browsers, ticked),
            ReadWholeText(path));
}

// In text, & and < are escaped while > and quotes are kept. In attributes the double quote is
// escaped as well. Empty lists are written as self-closed tags. The delete mode becomes a single
// attribute beside ConformationDialog. Flags are written in decimal, and any non-zero Ticked (7)
// counts as ticked, in entry order.
TEST(ConfigSave, SectionLayoutAndValues) {
  const struct {
    const char* row;
    void (*change)(TQKRecordConfig&);
    const char* line;
  } rows[] = {
      {"mask with & and <", [](TQKRecordConfig& s) { s.FileSearchMasks = {"a&b<c>'\""}; },
       "    <FileMask>a&amp;b&lt;c>'\"</FileMask>\r\n"},
      {"language escaped", [](TQKRecordConfig& s) { s.Language = "x\"&<"; },
       "<ORX Version=\"1.0.0\" Language=\"x&quot;&amp;&lt;\">\r\n"},
      {"empty mask list", [](TQKRecordConfig& s) { s.FileSearchMasks.clear(); },
       "  <FileSearchMasks/>\r\n"},
      {"empty exceptions", [](TQKRecordConfig& s) { s.Exceptions = {}; }, "  <Exceptions/>\r\n"},
      {"no ticked drive", [](TQKRecordConfig& s) { s.Drives.Entries[0].Ticked = 0; },
       "  <Drives/>\r\n"},
      {"move to recycle bin", [](TQKRecordConfig& s) { s.DeleteFiles.Mode = dmMoveToRecycleBin; },
       "  <DeleteFiles MoveToRecycleBin=\"1\" ConformationDialog=\"1\"/>\r\n"},
      {"shred", [](TQKRecordConfig& s) { s.DeleteFiles = {dmShred, 0}; },
       "  <DeleteFiles Shred=\"1\" ConformationDialog=\"0\"/>\r\n"},
      {"flag bytes in decimal", [](TQKRecordConfig& s) { s.Browsers.Options = {2, 255, 0}; },
       "    <Options Cookies=\"2\" Cache=\"255\" History=\"0\"/>\r\n"},
      {"every ticked drive in order",
       [](TQKRecordConfig& s) { s.Drives.Entries = {{1, "/"}, {0, "/a"}, {7, "/media/my disk"}}; },
       "  <Drives>\r\n    <Drive>/</Drive>\r\n    <Drive>/media/my disk</Drive>\r\n  </Drives>\r\n"},
      {"empty mask", [](TQKRecordConfig& s) { s.FileSearchMasks = {""}; },
       "    <FileMask></FileMask>\r\n"},
      {"non-ASCII kept as UTF-8", [](TQKRecordConfig& s) { s.FileSearchMasks = {"caf\xC3\xA9 \xE3\x81\x82"}; },
       "    <FileMask>caf\xC3\xA9 \xE3\x81\x82</FileMask>\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    TQKRecordConfig settings = ExampleSettings();
    row.change(settings);
    // Builds the document in memory only, so each row can search it for its single expected line.
    const std::string text = ConfigDocumentText(settings);
    EXPECT_NE(std::string::npos, text.find(row.line)) << text;
  }
}

// Both missing folders, a and b, are created before the file is written.
TEST(ConfigSave, CreatesTheFolder) {
  const std::string path = sweepline::test::MakeFixtureDir("save") + "/a/b/system.dat";
  EXPECT_TRUE(SaveConfigFile(ExampleSettings(), path));
  EXPECT_EQ(ExampleDocument(), ReadWholeText(path));
}

}  // namespace
