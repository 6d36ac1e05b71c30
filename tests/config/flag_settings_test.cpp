// The table of flag settings against the settings record: every flag goes to the file under
// its own name and is read into its own member. Each flag holds a value of its own, so a row
// that reaches another row's member shows.
#include <gtest/gtest.h>

#include <string>

#include "config/qk_config_file.h"
#include "config_fixture.h"
#include "support/sandbox.h"

namespace sweepline::test {
namespace {

TQKRecordConfig EveryFlagItsOwnValue() {
  TQKRecordConfig settings;
  settings.DeleteFiles = {dmShred, 10};
  settings.Browsers = {11, 12, 13, 14, 15, {16, 17, 18}};
  settings.AdditionalOptions = {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, {}};
  return settings;
}

// The elements that EveryFlagItsOwnValue gives.
const char* const kFlagElements[] = {
    "<DeleteFiles Shred=\"1\" ConformationDialog=\"10\"/>",
    "<Browsers InternetExplorer=\"11\" Firefox=\"12\" Opera=\"13\" Safari=\"14\" Chrome=\"15\">",
    "<Options Cookies=\"16\" Cache=\"17\" History=\"18\"/>",
    "<AdditionalOptions FileSearchMasks=\"19\" TemporaryDirectory=\"20\" RecentDocuments=\"21\" "
    "RecycleBin=\"22\" OldUpdateFiles=\"23\" SystemLog=\"24\" JournalArchives=\"26\" "
    "Thumbnails=\"27\" CrashReports=\"28\" ApplicationCaches=\"29\" TemporaryMinimumAge=\"25\"/>"};

TEST(FlagSettings, EveryFlagIsWrittenUnderItsOwnName) {
  const std::string document = ConfigDocumentText(EveryFlagItsOwnValue());
  for (const char* element : kFlagElements)
    EXPECT_NE(std::string::npos, document.find(element)) << element << "\n" << document;
}

TEST(FlagSettings, EveryFlagIsReadIntoItsOwnMember) {
  const std::string document = std::string("<ORX>") + kFlagElements[0] + kFlagElements[1] +
                               kFlagElements[2] + "</Browsers>" + kFlagElements[3] + "</ORX>";
  const std::string path = MakeFixtureDir("flags") + "/system.dat";
  WriteFile(path, document);
  TQKRecordConfig loaded;
  LoadConfigFile(path, loaded);
  EXPECT_EQ(Describe(EveryFlagItsOwnValue()), Describe(loaded));
}

}  // namespace
}  // namespace sweepline::test
