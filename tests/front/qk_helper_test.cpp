/*
 * Checks the helper's services that the lists and windows use: sizes in KB and MB, the comparisons
 * behind column sorting, the kind and group texts in the current language, drive captions,
 * command-line parsing, and the decimal separator taken from the user's number format. The fixture
 * builds the helper only after forcing the C.UTF-8 locale and the "C" language, so the expected
 * texts are English and use ".". Some tests switch the language partway through. They show that
 * group texts are copies taken at build time and change only after BuildTexts, while drive
 * captions follow the language at once.
 */
#include "front/qk_helper.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

#include "config/qk_config.h"
#include "i18n/gnugettext.h"
#include "platform/contract_checks.h"
#include "support/i18n_catalogs.h"
#include "support/sandbox.h"

namespace {

// The helper in English with "." as the decimal separator, whatever the machine's settings.
class HelperServices : public testing::Test {
 protected:
  void SetUp() override {
    // LC_ALL overrides any LC_NUMERIC the machine sets, so the separator is "." before the helper
    // is built.
    setenv("LC_ALL", "C.UTF-8", 1);
    DefaultInstance().SetLanguage("C");
    helper_ = std::make_unique<TQKHelper>();
  }
  std::unique_ptr<TQKHelper> helper_;
};

// The bytes are divided by 1024 and rounded to two decimals, with trailing zeros dropped. 6/1024 =
// 0.0059 gives "0.01", 1023/1024 gives "1", and -1 gives "0", not "-0". Exact halves go to the
// even digit: 0.125 gives "0.12" and 0.375 gives "0.38". A 16-digit result such as int64 max /
// 1024 is written with an exponent.
TEST_F(HelperServices, SizeInKB) {
  const struct {
    int64_t bytes;
    const char* text;
  } rows[] = {
      {0, "0"},         {1, "0"},           {5, "0"},           {6, "0.01"},
      {128, "0.12"},    {384, "0.38"},      {640, "0.62"},      {1000, "0.98"},
      {1023, "1"},      {1024, "1"},        {1536, "1.5"},      {1048576, "1024"},
      {123456789, "120563.27"},             {2147483647, "2097152"},
      {-1, "0"},        {-128, "-0.12"},    {-1536, "-1.5"},
      {std::numeric_limits<int64_t>::max(), "9.00719925474099e+15"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(row.text, helper_->SizeInKB(row.bytes));
  }
}

// This is the same rounding with 1048576 as the divisor: 10485 bytes is 0.009999 and gives "0.01",
// while 5242 is 0.004999 and gives "0". int64 max / 2^20 has 13 digits, so it is written out in
// full.
TEST_F(HelperServices, SizeInMB) {
  const struct {
    int64_t bytes;
    const char* text;
  } rows[] = {
      {0, "0"},           {1048576, "1"},     {1572864, "1.5"},  {10485, "0.01"},
      {5242, "0"},        {123456789, "117.74"},                 {2147483647, "2048"},
      {std::numeric_limits<int64_t>::max(), "8796093022208"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(row.text, helper_->SizeInMB(row.bytes));
  }
}

// The result is a sign. Text that is not wholly a number counts as 0: "abc", "", "nan", "inf",
// "12abc" and "1,5" in this locale. Blanks around a number, a leading "+" and exponents are
// accepted.
TEST_F(HelperServices, CompareNumbers) {
  const struct {
    const char* text1;
    const char* text2;
    int expected;
  } rows[] = {
      {"10", "9", 1},     {"9", "10", -1},    {"abc", "0", 0},   {"1.5", "1.50", 0},
      {" 2 ", "1", 1},    {"-1", "0", -1},    {"", "0", 0},      {"1e3", "999", 1},
      {"+2", "1", 1},     {"inf", "1", -1},   {"nan", "0", 0},   {"1,5", "1", -1},
      {"0.12", "0.2", -1}, {"12abc", "1", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text1) + " vs " + row.text2);
    EXPECT_EQ(row.expected, helper_->CompareNumbers(row.text1, row.text2));
  }
}

TEST_F(HelperServices, CompareTicks) {
  // A ticked row sorts before an unticked one.
  EXPECT_EQ(-1, TQKHelper::CompareTicks(true, false));
  EXPECT_EQ(1, TQKHelper::CompareTicks(false, true));
  EXPECT_EQ(0, TQKHelper::CompareTicks(true, true));
  EXPECT_EQ(0, TQKHelper::CompareTicks(false, false));
}

// In mode 0 the texts are compared byte by byte as unsigned, and the result is the difference of
// the first bytes that differ. A shorter prefix gives minus the longer text's next byte ("ab"
// against "abc" gives -'c'). Column 0 is the caption and column n is sub-item n-1, and a missing
// sub-item counts as empty. Descending negates the result. Mode 1 compares numbers, and mode 2 and
// every other mode compare ticks, ignoring the column.
TEST_F(HelperServices, CompareItems) {
  const TQKListItem one{"Z", {"9"}, true};
  const TQKListItem two{"a", {"10", "x"}, false};
  const TQKListItem accented{"\xC3\xA9", {}, false};
  const TQKListItem prefix{"ab", {}, false};
  const TQKListItem longer{"abc", {}, false};
  const struct {
    const char* name;
    const TQKListItem& item1;
    const TQKListItem& item2;
    bool descending;
    int mode;
    int column;
    int expected;
  } rows[] = {
      {"captions, case-sensitive", one, two, false, 0, 0, 'Z' - 'a'},
      {"captions, descending", one, two, true, 0, 0, 'a' - 'Z'},
      {"unsigned bytes", accented, one, false, 0, 0, 0xC3 - 'Z'},
      {"shorter text first", prefix, longer, false, 0, 0, -'c'},
      {"missing sub-item is empty", one, two, false, 0, 2, -'x'},
      {"sub-item text", one, two, false, 0, 1, '9' - '1'},
      {"sub-item numbers", one, two, false, 1, 1, -1},
      {"numbers, descending", one, two, true, 1, 1, 1},
      {"ticks", one, two, false, 2, 0, -1},
      {"ticks, descending", one, two, true, 2, 0, 1},
      {"any other mode is ticks", two, one, false, 7, 3, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.expected,
              helper_->CompareItems(row.item1, row.item2, row.descending, row.mode, row.column));
  }
}

TEST_F(HelperServices, SortByTicksPutsTickedRowsFirstAscendingAndLastDescending) {
  // The rows are not reset between passes, so the descending pass starts from the ascending
  // result.
  std::vector<TQKListItem> rows = {{"a", {}, false}, {"b", {}, true}, {"c", {}, false},
                                   {"d", {}, true}};
  for (bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "descending" : "ascending");
    // CompareItems below 0 serves as the less-than, so the tick order comes from CompareItems
    // alone.
    std::stable_sort(rows.begin(), rows.end(), [&](const TQKListItem& x, const TQKListItem& y) {
      return helper_->CompareItems(x, y, descending, 2, 0) < 0;
    });
    EXPECT_EQ(!descending, rows.front().Checked);
    EXPECT_EQ(descending, rows.back().Checked);
  }
}

// The width grows only when the text is more than 10 pixels wider than the current width, and then
// it becomes the text width plus 10 (111 gives 121, and 50 against 0 gives 60).
TEST(FitScrollWidth, GrowsOnlyForTextsMoreThanTenPixelsWider) {
  EXPECT_EQ(100, FitScrollWidth(105, 100));
  EXPECT_EQ(100, FitScrollWidth(110, 100));
  EXPECT_EQ(121, FitScrollWidth(111, 100));
  EXPECT_EQ(60, FitScrollWidth(50, 0));
  EXPECT_EQ(300, FitScrollWidth(50, 300));
}

TEST_F(HelperServices, TextsInEnglish) {
  EXPECT_EQ("File", helper_->KindText(0));
  EXPECT_EQ("Directory", helper_->KindText(1));
  const char* groups[] = {"Search masks",     "IE/Cookies",      "IE/Cache",
                          "IE/History",       "Firefox/Cookies", "Firefox/Cache",
                          "Firefox/History",  "Opera/Cookies",   "Opera/Cache",
                          "Opera/History",    "Safari/Cookies",  "Safari/Cache",
                          "Safari/History",   "Chrome/Cookies",  "Chrome/Cache",
                          "Chrome/History",   "Temporary directory",
                          "Recently used documents",            "Trash",
                          "Old update files", "System logs",    "Journal archives",
                          "Thumbnails",       "Crash reports",   "Application caches"};
  // (as the English catalog words them)
  ASSERT_EQ(static_cast<size_t>(kGroupCount), std::size(groups));
  for (int group = 0; group < kGroupCount; ++group) {
    SCOPED_TRACE(group);
    EXPECT_EQ(groups[group], helper_->GroupText(static_cast<uint8_t>(group)));
  }
}

TEST_F(HelperServices, TextsFollowTheLanguageWhenRebuilt) {
  DefaultInstance().SetLanguage("de_DE");
  // The language has changed, but the texts keep the copies from construction until BuildTexts
  // runs.
  EXPECT_EQ("IE/History", helper_->GroupText(grIEHistory));  // copies made at build time
  helper_->BuildTexts();
  EXPECT_EQ("Datei", helper_->KindText(kKindFile));
  EXPECT_EQ("Verzeichnis", helper_->KindText(kKindDirectory));
  // "IE/Cookies" stays the same in German, unlike the history groups.
  EXPECT_EQ("IE/Cookies", helper_->GroupText(grIECookies));
  EXPECT_EQ("Firefox/Verlauf", helper_->GroupText(grFirefoxHistory));
  EXPECT_EQ("Chrome/Verlauf", helper_->GroupText(grChromeHistory));
  EXPECT_EQ("Papierkorb", helper_->GroupText(grRecycleBin));
  EXPECT_EQ("Systemprotokolle", helper_->GroupText(grSystemLog));
}

TEST_F(HelperServices, KindOrGroupOutOfRangeIsABrokenPrecondition) {
  // The valid kinds are 0 and 1, and the valid groups are 0 to kGroupCount - 1.
  EXPECT_THROW(helper_->KindText(2), EAssertionFailed);
  EXPECT_THROW(helper_->GroupText(kGroupCount), EAssertionFailed);
}

TEST_F(HelperServices, DriveCaption) {
  // A non-empty label is used as it stands. Otherwise the kind's text is used, and the mount path
  // is added in parentheses either way.
  EXPECT_EQ("Data (/media/usb)", DriveCaption("Data", DriveKind::Removable, "/media/usb"));
  EXPECT_EQ("Local disk (/)", DriveCaption("", DriveKind::Fixed, "/"));
  EXPECT_EQ("Removable disk (/media/usb)",
            DriveCaption("", DriveKind::Removable, "/media/usb"));
  EXPECT_EQ("Network drive (/mnt/nas)", DriveCaption("", DriveKind::Remote, "/mnt/nas"));
  DefaultInstance().SetLanguage("fr");
  // No rebuild is needed: the caption follows the language at once.
  EXPECT_EQ("Disque local (/)", DriveCaption("", DriveKind::Fixed, "/"));
}

TEST_F(HelperServices, DriveDisplayNameOfADriveWithoutLabelIsItsKind) {
  const std::string root = sweepline::test::MakeFixtureDir("drive");
  // Bind-mounting the fixture folder on itself makes it a mount point with no label, so its name
  // falls back to the kind.
  sweepline::test::BindMountOnItself(root);
  EXPECT_EQ("Local disk (" + root + ")", helper_->DriveDisplayName(root));
  DefaultInstance().SetLanguage("nl");
  EXPECT_EQ("Lokale schijf (" + root + ")", helper_->DriveDisplayName(root));
}

// "/f" takes the next argument whatever it is. A missing or empty path keeps the default, and a
// later "/f" replaces an earlier one.
TEST_F(HelperServices, ParseCommandLine) {
  const std::string defaultPath = DefaultConfigFileName();
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string configPath;
    bool autorun;
  } rows[] = {
      {"none", {}, defaultPath, false},
      {"path and autorun", {"/f", "P", "/autorun"}, "P", true},
      {"/f alone", {"/f"}, defaultPath, false},
      {"/f with an empty path", {"/f", ""}, defaultPath, false},
      {"later /f wins", {"/autorun", "/f", "a.dat", "/f", "rel/b.dat"}, "rel/b.dat", true},
      {"/f takes whatever follows", {"/f", "/autorun"}, "/autorun", false},
      {"path with blanks", {"/f", "/x/my config.dat"}, "/x/my config.dat", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TQKCommandLine line = helper_->ParseCommandLine(row.arguments);
    EXPECT_EQ(row.configPath, line.ConfigPath);
    EXPECT_EQ(row.autorun, line.Autorun);
  }
}

// Matching is case-sensitive, "-f" is not accepted, and an argument left over after "/f" and its
// path is unknown.
TEST_F(HelperServices, UnknownArgumentIsNamedWithTheAcceptedOnes) {
  const struct {
    std::vector<std::string> arguments;
    std::string unknown;
  } rows[] = {{{"/AUTORUN"}, "/AUTORUN"},
              {{"/autorun", "--help"}, "--help"},
              {{"-f", "x"}, "-f"},
              {{"/f", "x", "y"}, "y"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.unknown);
    try {
      helper_->ParseCommandLine(row.arguments);
      ADD_FAILURE() << "accepted";
    } catch (const ECommandLineError& e) {
      EXPECT_EQ("Unknown command-line argument \"" + row.unknown +
                    "\". The program accepts only \"/f\" followed by the path of a "
                    "configuration file, and \"/autorun\".",
                std::string(e.what()));
    }
  }
  // A command-line error exits with 2, apart from the 1 that failed or cancelled runs give.
  EXPECT_EQ(2, ECommandLineError::kExitCode);
}

TEST(HelperDecimalSeparator, FollowsTheUsersNumberFormat) {
  const std::string locales = sweepline::test::MakeFixtureDir("locales");
  // localedef compiles a de_DE locale into the fixture folder, so the test does not depend on the
  // locales the machine has installed.
  ASSERT_EQ(0, sweepline::test::RunProgram(
                   {"localedef", "-i", "de_DE", "-f", "UTF-8", locales + "/de_DE.UTF-8"}));
  setenv("LOCPATH", locales.c_str(), 1);
  // LC_ALL is unset so that LC_NUMERIC takes effect, and LOCPATH points the C library at the
  // compiled locale. The helper is built only after both.
  unsetenv("LC_ALL");
  setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
  const TQKHelper helper;
  EXPECT_EQ("1,5", helper.SizeInKB(1536));
  EXPECT_EQ("0,12", helper.SizeInKB(128));
  EXPECT_EQ("1,5", helper.SizeInMB(1572864));
  EXPECT_EQ(1, helper.CompareNumbers("1,5", "1,25"));
  // "1.5" is not wholly a number here, so it counts as 0, the same as "0".
  EXPECT_EQ(0, helper.CompareNumbers("1.5", "0"));  // not a number where "," is the separator
}

}  // namespace
