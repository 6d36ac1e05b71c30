// `sweepline-cli drives` and `sweepline-cli locations`, run as a user runs them, against drives
// and folders made in the sandbox.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "support/platform_fixtures.h"
#include "support/sandbox.h"

namespace sweepline::test {
namespace {

struct CliRun {
  int exitCode = -1;
  // The exit code stays -1 when `popen` fails or the child does not exit normally.
  std::vector<std::string> lines;  // standard output
};

// Runs sweepline-cli with `arguments` (already quoted for the shell).
CliRun RunCli(const std::string& arguments) {
  // Looks for the binary in SWEEPLINE_BIN_DIR, or else in `bin` relative to the working directory.
  // Standard error is thrown away.
  const char* binDir = std::getenv("SWEEPLINE_BIN_DIR");
  const std::string command =
      std::string(binDir ? binDir : "bin") + "/sweepline-cli " + arguments + " 2>/dev/null";
  CliRun run;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  std::string text;
  char buffer[4096];
  // Reads until `fread` returns 0, at end of output or on an error.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  const int status = pclose(out);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(text);
  // `getline` drops each newline, and a final newline does not add an empty last line.
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

bool HasLine(const CliRun& run, const std::string& line) {
  return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
}

// No escaping is done, so this serves only text without a single quote.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

TEST(CliDrives, ListsEachDriveWithItsTypeAndTick) {
  const std::string drive = MakeFixtureDir("cli-drive");
  BindMountOnItself(drive);
  // By default the root is listed as a fixed drive and ticked. The bind-mounted folder is listed
  // fixed but unticked.
  const CliRun run = RunCli("drives");
  ASSERT_EQ(0, run.exitCode);
  EXPECT_TRUE(HasLine(run, "/\tfixed\tticked"));
  EXPECT_TRUE(HasLine(run, drive + "\tfixed\t-"));
}

TEST(CliDrives, DriveOptionTicksExactlyTheNamedDrives) {
  const std::string drive = MakeFixtureDir("cli-drive");
  BindMountOnItself(drive);
  // `--drive` ticks only the named drive, and the root loses its default tick.
  const CliRun run = RunCli("--drive " + Quoted(drive) + " drives");
  ASSERT_EQ(0, run.exitCode);
  EXPECT_TRUE(HasLine(run, "/\tfixed\t-"));
  EXPECT_TRUE(HasLine(run, drive + "\tfixed\tticked"));
}

TEST(CliDrives, RootsWithTabsAndBackslashesStayOnOneLine) {
  const std::string drive = MakeFixtureDir("cli") + "/tab\there\\too";
  WriteFile(drive + "/.keep", "");
  BindMountOnItself(drive);
  const CliRun run = RunCli("drives");
  ASSERT_EQ(0, run.exitCode);
  // A tab in a root is printed as the two characters `\t` and a backslash as `\\`. `base` is the
  // path up to the tab, so `.../tab<TAB>here\too` is expected as `.../tab\there\\too`.
  const std::string base = drive.substr(0, drive.find('\t'));
  EXPECT_TRUE(HasLine(run, base + "\\there\\\\too\tfixed\t-"));
}

TEST(CliDrives, RefusesWhatItCannotDo) {
  // A drive that does not exist, or an extra argument to either command, is a usage error with
  // exit code 2.
  EXPECT_EQ(2, RunCli("--drive /no/such/drive drives").exitCode);
  EXPECT_EQ(2, RunCli("drives extra").exitCode);
  EXPECT_EQ(2, RunCli("locations extra").exitCode);
}

TEST(CliLocations, ShowsEachLocationAndWhetherItExists) {
  const std::string home = MakeFixtureDir("cli-home");
  // The scoped variables point every location at the fixture home and temp folder. The child
  // started by `popen` inherits them.
  ScopedEnv homeVar("HOME", home);
  ScopedEnv config("XDG_CONFIG_HOME", home + "/.config");
  ScopedEnv cache("XDG_CACHE_HOME", home + "/.cache");
  ScopedEnv data("XDG_DATA_HOME", home + "/.local/share");
  const std::string temp = MakeFixtureDir("cli-temp");
  ScopedEnv tmpdir("TMPDIR", temp);
  WriteFile(home + "/.mozilla/firefox/profiles.ini",
            "[Profile0]\nPath=a.default\n[Profile1]\nIsRelative=0\nPath=/elsewhere/b\n");
  WriteFile(home + "/.mozilla/firefox/a.default/prefs.js", "");
  WriteFile(home + "/.local/share/recently-used.xbel", "");
  WriteFile(home + "/.config/chromium/Default/Preferences", "");
  WriteFile(home + "/.config/chromium/Profile 1/Preferences", "");
  WriteFile(home + "/.cache/chromium/Default/Cache/data_0", "");
  WriteFile(home + "/snap/chromium/common/chromium/Default/Preferences", "");
  WriteFile(home + "/.config/opera/Preferences", "");

  const CliRun run = RunCli("locations");
  ASSERT_EQ(0, run.exitCode);
  EXPECT_TRUE(HasLine(run, "firefox-profiles\t" + home + "/.mozilla/firefox\texists"));
  EXPECT_TRUE(HasLine(run, "firefox-cache\t" + home + "/.cache/mozilla/firefox\tmissing"));
  // One line per browser profile found, and its cache folder.
  EXPECT_TRUE(HasLine(run, "firefox-profile\t" + home + "/.mozilla/firefox/a.default\texists"));
  EXPECT_TRUE(HasLine(run, "firefox-profile\t/elsewhere/b\tmissing"));
  const std::string chromium = home + "/.config/chromium/";
  EXPECT_TRUE(HasLine(run, "chromium-profile\t" + chromium + "Default\texists"));
  EXPECT_TRUE(HasLine(run, "chromium-cache\t" + home + "/.cache/chromium/Default\texists"));
  EXPECT_TRUE(HasLine(run, "chromium-profile\t" + chromium + "Profile 1\texists"));
  EXPECT_TRUE(HasLine(run, "chromium-cache\t" + home + "/.cache/chromium/Profile 1\tmissing"));
  EXPECT_TRUE(HasLine(run, "chromium-snap-profile\t" + home +
                               "/snap/chromium/common/chromium/Default\texists"));
  EXPECT_TRUE(HasLine(run, "opera-profile\t" + home + "/.config/opera\texists"));
  EXPECT_TRUE(HasLine(run, "opera-cache\t" + home + "/.cache/opera\tmissing"));
  for (const std::string& line : run.lines)
    EXPECT_EQ(std::string::npos, line.find("google-chrome")) << "Chrome has no profile here";
  // The temp location is printed with a trailing slash.
  EXPECT_TRUE(HasLine(run, "temp\t" + temp + "/\texists"));
  EXPECT_TRUE(HasLine(run, "recent-list\t" + home + "/.local/share/recently-used.xbel\texists"));
  EXPECT_TRUE(HasLine(run, "home-trash\t" + home + "/.local/share/Trash\tmissing"));
  for (const std::string& line : run.lines) {
    SCOPED_TRACE(line);
    // Every line has exactly three tab-separated fields: kind, path, and exists or missing.
    EXPECT_EQ(2, std::count(line.begin(), line.end(), '\t'));
  }
}

TEST(CliLocations, TheDesktopsOwnJunk) {
  const std::string home = MakeFixtureDir("cli-junk-home");
  ScopedEnv homeVar("HOME", home);
  ScopedEnv config("XDG_CONFIG_HOME", home + "/.config");
  ScopedEnv cache("XDG_CACHE_HOME", home + "/.cache");
  WriteFile(home + "/.cache/thumbnails/normal/t.png", "");
  WriteFile("/var/crash/app.crash", "");
  WriteFile(home + "/.mozilla/firefox/profiles.ini", "[Profile0]\nPath=a.default\n");
  WriteFile(home + "/.config/chromium/Crash Reports/pending/x.dmp", "");
  WriteFile(home + "/.config/chromium/Default/Preferences", "");
  const CliRun run = RunCli("locations");
  ASSERT_EQ(0, run.exitCode);
  for (const std::string& line :
       {std::string("journal\t/var/log/journal\tmissing"), std::string("journal\t/run/log/journal\texists"),
        "thumbnails\t" + home + "/.cache/thumbnails\texists",
        std::string("crash-reports\t/var/crash\texists"),
        std::string("crash-reports\t/var/lib/systemd/coredump\texists"),
        "crash-reports\t" + home + "/.mozilla/firefox/Crash Reports/pending\tmissing",
        "crash-reports\t" + home + "/.mozilla/firefox/a.default/minidumps\tmissing",
        "crash-reports\t" + home + "/.config/chromium/Crash Reports\texists",
        "application-caches\t" + home + "/.cache\texists"})
    EXPECT_TRUE(HasLine(run, line)) << line;
}

TEST(CliLocations, TrashFoldersOfTheTickedFixedDrives) {
  const std::string drive = MakeFixtureDir("cli-trash-drive");
  BindMountOnItself(drive);
  // A `.Trash` folder at the drive root counts as trash.
  WriteFile(drive + "/.Trash/.keep", "");
  // Another user's trash, which the trash sweep takes too; a look-alike it does not take.
  WriteFile(drive + "/.Trash-4242/files/x", "");
  WriteFile(drive + "/.Trash-42x/files/x", "");
  const std::string uid = std::to_string(getuid());

  const CliRun byDefault = RunCli("locations");
  // By default, only the root drive's per-user trash is listed, whether or not it exists.
  EXPECT_TRUE(HasLine(byDefault, "trash\t/.Trash-" + uid + "\tmissing") ||
              HasLine(byDefault, "trash\t/.Trash-" + uid + "\texists"));
  EXPECT_FALSE(HasLine(byDefault, "trash\t" + drive + "/.Trash\texists"));

  const CliRun ticked = RunCli("--drive " + Quoted(drive) + " locations");
  EXPECT_TRUE(HasLine(ticked, "trash\t" + drive + "/.Trash\texists"));
  // Once the drive is ticked, the current user's `.Trash-<uid>` is listed even though it is
  // missing. Another numeric uid's trash is listed as well, but the `.Trash-42x` look-alike is
  // not.
  EXPECT_TRUE(HasLine(ticked, "trash\t" + drive + "/.Trash-" + uid + "\tmissing"));
  EXPECT_TRUE(HasLine(ticked, "trash\t" + drive + "/.Trash-4242\texists"));
  EXPECT_FALSE(HasLine(ticked, "trash\t" + drive + "/.Trash-42x\texists"));
  // `find` returns 0 only when a line starts with the root's trash. With just the fixture drive
  // ticked, the root's trash must no longer appear.
  for (const std::string& line : ticked.lines) EXPECT_NE(0u, line.find("trash\t/.Trash")) << line;
}

}  // namespace
}  // namespace sweepline::test
