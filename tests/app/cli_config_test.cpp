// `sweepline-cli config`, run as the built program against configuration files in the
// sandbox.
#include <gtest/gtest.h>

#include <string>

#include "config/qk_config_file.h"
#include "support/config_cli_run.h"
#include "support/sandbox.h"

namespace sweepline::test {
namespace {

bool HasLine(const CliResult& run, const std::string& line) {
  // The leading "\n" lets the first output line match too. The match needs a newline after the
  // line, so the last line matches only if the output ends with one.
  return ("\n" + run.out).find("\n" + line + "\n") != std::string::npos;
}

// A document with CRLF line endings and XML entities. `&amp;` must read as "&" and `&#9;` as a
// tab. `Shred="1"` must show as the shred mode. `ConformationDialog` is spelled as the format
// spells it.
const char kDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<ORX Version=\"1.0.0\" Language=\"de\">\r\n"
    "  <FileSearchMasks><FileMask>a&amp;b</FileMask><FileMask>tab&#9;x</FileMask></FileSearchMasks>\r\n"
    "  <DeleteFiles Shred=\"1\" ConformationDialog=\"0\"/>\r\n"
    "  <AdditionalOptions SystemLog=\"2\"/>\r\n"
    "</ORX>\r\n";

TEST(CliConfig, PrintsTheSettingsInForce) {
  const std::string path = MakeFixtureDir("cli-config") + "/my.dat";
  WriteFile(path, kDocument);
  const CliResult run = RunSweeplineCli({"--config", path, "config"});
  EXPECT_EQ(0, run.exitCode) << run.err;
  // Settings the file holds are shown with its values. The lines after the marker below come from
  // defaults, since the file does not hold them.
  for (const std::string& line :
       {"File: " + path, std::string("Language: de"), std::string("FileSearchMasks: 2"),
        std::string("  a&b"), std::string("  tab x"), std::string("Exceptions.DirectoryMasks: 2"),
        std::string("DeleteFiles.Mode: shred"), std::string("DeleteFiles.ConformationDialog: 0"),
        std::string("AdditionalOptions.SystemLog: 2"),
        std::string("AdditionalOptions.RecycleBin: 1"),
        // Not in the file: their defaults.
        std::string("AdditionalOptions.JournalArchives: 1"),
        std::string("AdditionalOptions.Thumbnails: 1"),
        std::string("AdditionalOptions.CrashReports: 1"),
        std::string("AdditionalOptions.ApplicationCaches: 0"),
        std::string("AdditionalOptions.ApplicationCacheKeepList: 12"), std::string("  ccache")})
    EXPECT_TRUE(HasLine(run, line)) << line << "\n" << run.out;
}

TEST(CliConfig, ShowsTheDriveTicksOfTheFileAndOfTheCommandLine) {
  const std::string drive = MakeFixtureDir("cli-config-drive");
  // Bind-mounting the folder on itself makes it a mount point, so it shows up as a drive.
  BindMountOnItself(drive);
  const std::string path = MakeFixtureDir("cli-config") + "/my.dat";
  WriteFile(path, "<ORX><Drives><Drive>" + drive + "</Drive></Drives></ORX>");
  EXPECT_TRUE(HasLine(RunSweeplineCli({"--config", path, "config"}), "  [x] " + drive));
  WriteFile(path, "<ORX><Drives/></ORX>");
  // An empty Drives element leaves the drive unticked, but naming it with `--drive` ticks it
  // again.
  EXPECT_TRUE(HasLine(RunSweeplineCli({"--config", path, "config"}), "  [ ] " + drive));
  EXPECT_TRUE(HasLine(RunSweeplineCli({"--config", path, "--drive", drive, "config"}), "  [x] " + drive));
}

TEST(CliConfig, DefaultsIgnoreTheFile) {
  const std::string path = MakeFixtureDir("cli-config") + "/my.dat";
  WriteFile(path, kDocument);
  // `--defaults` shows the factory settings and ignores what the file says, such as its language
  // and shred mode.
  const CliResult run = RunSweeplineCli({"--config", path, "config", "--defaults"});
  EXPECT_EQ(0, run.exitCode);
  EXPECT_TRUE(HasLine(run, "FileSearchMasks: 44")) << run.out;  // with "*~" on Linux
  EXPECT_TRUE(HasLine(run, "DeleteFiles.Mode: remove"));
  EXPECT_FALSE(HasLine(run, "Language: de"));
}

TEST(CliConfig, SaveWritesTheSettingsInForce) {
  const std::string folder = MakeFixtureDir("cli-config");
  const std::string fresh = folder + "/new/system.dat";
  // The folder `new` does not exist yet. Saving creates it and writes exactly the text of the
  // default settings.
  const CliResult created = RunSweeplineCli({"--config", fresh, "config", "--save"});
  EXPECT_EQ(0, created.exitCode) << created.err;
  EXPECT_EQ("Saved " + fresh + "\n", created.out);
  const TQKConfig defaults(fresh);
  EXPECT_EQ(ConfigDocumentText(defaults.Defaults), ReadWholeText(fresh));

  const std::string edited = folder + "/edited.dat";
  WriteFile(edited, kDocument);
  // Saving a hand-written file rewrites it in the program's own form. Loading it back keeps its
  // language and decoded masks.
  ASSERT_EQ(0, RunSweeplineCli({"--config", edited, "config", "--save"}).exitCode);
  TQKConfig loaded(edited);
  loaded.Load();
  EXPECT_EQ(ConfigDocumentText(loaded.Settings), ReadWholeText(edited));
  EXPECT_EQ("de", loaded.Settings.Language);
  EXPECT_EQ((TStringList{"a&b", "tab x"}), loaded.Settings.FileSearchMasks);
}

TEST(CliConfig, SaveWithoutConfigUsesTheDefaultLocation) {
  // Requires XDG_CONFIG_HOME to be set. The default location is "sweepline/system.dat" below it,
  // and it must not exist before the save.
  const std::string path = std::string(std::getenv("XDG_CONFIG_HOME")) + "/sweepline/system.dat";
  ASSERT_FALSE(Exists(path));
  EXPECT_EQ(0, RunSweeplineCli({"config", "--save"}).exitCode);
  EXPECT_TRUE(Exists(path));
  EXPECT_TRUE(HasLine(RunSweeplineCli({"config"}), "File: " + path));
}

TEST(CliConfig, FailuresAndBadArguments) {
  const std::string folder = MakeFixtureDir("cli-config");
  // Writing a file inside `taken` makes it a folder, so a configuration cannot be written at that
  // path and the run exits with 1.
  WriteFile(folder + "/taken/inside", "x");
  const CliResult failed = RunSweeplineCli({"--config", folder + "/taken", "config", "--save"});
  EXPECT_EQ(1, failed.exitCode);
  EXPECT_NE(std::string::npos, failed.err.find("could not write the configuration file"));
  // An extra argument, or `--defaults` together with `--save`, is refused as a usage error with
  // exit code 2.
  EXPECT_EQ(2, RunSweeplineCli({"config", "extra"}).exitCode);
  EXPECT_EQ(2, RunSweeplineCli({"config", "--defaults", "--save"}).exitCode);
}

}  // namespace
}  // namespace sweepline::test
