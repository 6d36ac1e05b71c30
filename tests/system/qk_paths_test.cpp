/*
 * Checks TQKPaths' path helpers on a Linux host. LongPathName resolves a path as far as it exists,
 * and TempDir and the user folders accept environment values under rules that differ between the
 * test process, which mounts and so runs as root, and an ordinary user reached through RunAsUser.
 * Folders this system lacks come back empty, the Firefox folders follow the first layout holding a
 * profiles.ini, and SystemInfo reads UID_MIN from login.defs. Each case sets its variables with
 * ScopedEnv and builds its folders, links and bind mounts below the sandbox.
 */
#include "system/qk_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/system_info.h"
#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace sweepline::test {
namespace {

// One case: the input path, the expected result, and a name shown by SCOPED_TRACE.
struct LongPathCase {
  const char* name;
  std::string path;
  std::string expected;
};

// Fixture: real/dir/file exists, "link" points to real, and "dangling" points to a missing "gone".
// The current folder is base, so the relative cases resolve against it.
TEST(Paths, LongPathNameResolvesTheExistingPartAndKeepsTheRest) {
  const std::string base = MakeFixtureDir("long");
  WriteFile(base + "/real/dir/file", "x");
  ASSERT_EQ(0, symlink((base + "/real").c_str(), (base + "/link").c_str()));
  ASSERT_EQ(0, symlink((base + "/gone").c_str(), (base + "/dangling").c_str()));
  ScopedCurrentDirectory inBase(base);

  // The part of the path that exists is resolved through links and dot parts; the first missing
  // component and everything after it are kept as written, case and trailing slash included. For
  // example "link/Missing/Sub": link resolves to real, Missing does not exist, so the result is
  // base/real/Missing/Sub. ".." at the root stays at the root, and a dangling link is kept because
  // its target does not exist.
  const LongPathCase cases[] = {
      {"empty", "", ""},
      {"root", "/", "/"},
      {"existing folder", base + "/real/dir", base + "/real/dir"},
      {"trailing slash kept", base + "/real/dir/", base + "/real/dir/"},
      {"link resolved", base + "/link/dir/file", base + "/real/dir/file"},
      {"link resolved, missing rest kept", base + "/link/Missing/Sub",
       base + "/real/Missing/Sub"},
      {"missing rest keeps its trailing slash", base + "/link/new/", base + "/real/new/"},
      {"dot and dot-dot folded", base + "/real/./x/../dir//file", base + "/real/dir/file"},
      {"dot-dot above the root", "/../../" + base.substr(1) + "/real", base + "/real"},
      {"relative to the current folder", "link/dir", base + "/real/dir"},
      {"relative dot", ".", base},
      {"file in the middle", base + "/real/dir/file/x", base + "/real/dir/file/x"},
      {"dangling link kept", base + "/dangling/x", base + "/dangling/x"},
      {"nothing exists below the root", "/no-such-folder-here/a/", "/no-such-folder-here/a/"},
  };
  // Each case is one independent call.
  for (const LongPathCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, TQKPaths::LongPathName(c.path));
  }
}

// An unset variable is nullopt; an empty string means set but empty. The two are separate cases.
struct TempCase {
  const char* name;
  std::optional<std::string> tmpdir;
  std::string expected;
};

// Fixture kinds: an ordinary folder, a file, a link to the folder, a folder bound onto itself as a
// drive root, the home folder and an ancestor of it. For the test's own process TMPDIR is taken
// only when it names an ordinary folder that is none of these. A slash is then added. Any other
// value gives the fallback.
TEST(Paths, TempDirTakesTmpdirOnlyWhenItIsAnOrdinaryFolder) {
  const std::string base = MakeFixtureDir("temp");
  const std::string good = base + "/good";
  WriteFile(good + "/.keep", "");
  WriteFile(base + "/a-file", "x");
  ASSERT_EQ(0, symlink(good.c_str(), (base + "/link").c_str()));
  const std::string drive = base + "/drive";
  WriteFile(drive + "/.keep", "");
  BindMountOnItself(drive);
  const std::string home = std::getenv("HOME");
  // The fallback is built the same way the helper resolves /tmp/, links included; LongPathName
  // keeps the trailing slash.
  const std::string fallback = TQKPaths::LongPathName("/tmp/");

  const TempCase cases[] = {
      {"unset", std::nullopt, fallback},
      {"empty", std::string(), fallback},
      {"an ordinary folder", good, good + "/"},
      {"with a trailing slash", good + "/", good + "/"},
      {"a link to a folder: root takes none", base + "/link", fallback},
      {"the root", std::string("/"), fallback},
      {"a drive's root", drive, fallback},
      {"the home folder", home, fallback},
      {"the home folder with a slash", home + "/", fallback},
      {"an ancestor of home", SandboxRoot(), fallback},
      {"a file", base + "/a-file", fallback},
      {"missing", base + "/missing", fallback},
  };
  for (const TempCase& c : cases) {
    SCOPED_TRACE(c.name);
    // ScopedEnv unsets TMPDIR for nullopt and restores the previous value when the case ends.
    ScopedEnv tmpdir("TMPDIR", c.tmpdir);
    EXPECT_EQ(c.expected, TQKPaths::TempDir());
  }
  // Shows the fallback ends in "/", so every fallback case above really compared the slash form.
  EXPECT_EQ('/', fallback.back());
  // The link case again, set here so the value is in place when RunAsUser runs the call. For an
  // ordinary user the link's resolved target with a slash is returned.
  ScopedEnv tmpdir("TMPDIR", base + "/link");
  EXPECT_EQ(good + "/", RunAsUser(kOrdinaryUid, [] { return TQKPaths::TempDir(); }))
      << "an ordinary user's link is the user's choice";
}

// First block: XDG_CONFIG_HOME unset, XDG_CACHE_HOME empty, XDG_DATA_HOME relative. All three fall
// back to the defaults below HOME. RecentDir is the data folder itself, HomeTrashDir is Trash
// below it, and both Opera folders are ~/.opera.
TEST(Paths, UserFoldersFollowTheXdgVariables) {
  const std::string home = MakeFixtureDir("home");
  ScopedEnv homeVar("HOME", home);
  {
    // The block ends these ScopedEnv values before the second half sets new ones.
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv cache("XDG_CACHE_HOME", std::string());
    ScopedEnv data("XDG_DATA_HOME", std::string("relative/data"));  // ignored
    EXPECT_EQ(home, TQKPaths::HomeDir());
    EXPECT_EQ(home + "/.config", TQKPaths::AppDataDir());
    EXPECT_EQ(home + "/.cache", TQKPaths::LocalAppDataDir());
    EXPECT_EQ(home + "/.local/share", TQKPaths::RecentDir());
    EXPECT_EQ(home + "/.local/share/Trash", TQKPaths::HomeTrashDir());
    EXPECT_EQ(home + "/.opera", TQKPaths::OperaRoamingDir());
    EXPECT_EQ(home + "/.opera", TQKPaths::OperaLocalDir());
  }
  // An ordinary user's folders, wherever they are; root takes only real folders of its own.
  ScopedEnv config("XDG_CONFIG_HOME", "/elsewhere/config/");
  ScopedEnv cache("XDG_CACHE_HOME", "/elsewhere/cache");
  ScopedEnv data("XDG_DATA_HOME", "/elsewhere/data");
  // Four results joined by spaces, so one comparison covers them all. An ordinary user gets the
  // absolute values as given, even though /elsewhere does not exist, and the config value loses
  // its trailing slash. The test's own process ignores them, since they are not existing folders,
  // and gets the defaults below HOME.
  const auto folders = [] {
    return TQKPaths::AppDataDir() + " " + TQKPaths::LocalAppDataDir() + " " +
           TQKPaths::RecentDir() + " " + TQKPaths::HomeTrashDir();
  };
  EXPECT_EQ("/elsewhere/config /elsewhere/cache /elsewhere/data /elsewhere/data/Trash",
            RunAsUser(kOrdinaryUid, folders));
  EXPECT_EQ(home + "/.config " + home + "/.cache " + home + "/.local/share " + home +
                "/.local/share/Trash",
            folders());
}

// Each of these names a folder this system has no counterpart for, and returns an empty string;
// RecycledDir gives one even for "/".
TEST(Paths, FoldersThisSystemDoesNotHaveAreEmpty) {
  for (const std::string& none :
       {TQKPaths::IECookiesDir(), TQKPaths::IECacheDir(), TQKPaths::IEHistoryDir(),
        TQKPaths::SafariRoamingDir(), TQKPaths::SafariLocalDir(), TQKPaths::RecycledDir("/")})
    EXPECT_EQ("", none);
}

// WindowsDir is /var with links resolved; the temp, update download and log folders are built
// below it. Its temp folder must differ from TempDir.
TEST(Paths, SystemFolders) {
  EXPECT_EQ(TQKPaths::LongPathName("/var"), TQKPaths::WindowsDir());
  EXPECT_EQ(TQKPaths::WindowsDir() + "/tmp", TQKPaths::WindowsTempDir());
  EXPECT_EQ(TQKPaths::WindowsDir() + "/cache/apt/archives", TQKPaths::UpdateDownloadDir());
  EXPECT_EQ(TQKPaths::WindowsDir() + "/log", TQKPaths::SystemLogDir());
  EXPECT_NE(TQKPaths::WindowsTempDir(), TQKPaths::TempDir());
}

// A drive's shared ".Trash" folder and the per-user ".Trash-<uid>" folder. For "/" no doubled
// slash appears, and an empty drive gives an empty string.
TEST(Paths, TrashFoldersOfADrive) {
  const std::string uid = std::to_string(getuid());
  EXPECT_EQ("/.Trash", TQKPaths::RecyclerDir("/"));
  EXPECT_EQ("/.Trash-" + uid, TQKPaths::RecycleBinDir("/"));
  EXPECT_EQ("/media/usb/.Trash", TQKPaths::RecyclerDir("/media/usb"));
  EXPECT_EQ("/media/usb/.Trash-" + uid, TQKPaths::RecycleBinDir("/media/usb"));
  EXPECT_EQ("", TQKPaths::RecyclerDir(""));
  EXPECT_EQ("", TQKPaths::RecycleBinDir(""));
}

// profilesIni lists the folders that get a profiles.ini; roaming and local are the expected
// results, all relative to the home folder.
struct FirefoxCase {
  const char* name;
  std::vector<std::string> profilesIni;  // below the home folder
  std::string roaming;                   // below the home folder
  std::string local;
};

// With no list at all the classic layout is returned. When two folders hold a list, classic wins
// over snap and XDG wins over flatpak. The local folder always pairs with the chosen layout, for
// example XDG_CACHE_HOME/mozilla/firefox for the XDG one.
TEST(Paths, FirefoxFoldersAreTheFirstLayoutWithAProfileList) {
  const FirefoxCase cases[] = {
      {"none: the classic layout", {}, ".mozilla/firefox", ".cache/mozilla/firefox"},
      {"classic", {".mozilla/firefox"}, ".mozilla/firefox", ".cache/mozilla/firefox"},
      {"xdg", {"xdg-config/mozilla/firefox"}, "xdg-config/mozilla/firefox",
       "xdg-cache/mozilla/firefox"},
      {"snap", {"snap/firefox/common/.mozilla/firefox"}, "snap/firefox/common/.mozilla/firefox",
       "snap/firefox/common/.cache/mozilla/firefox"},
      {"flatpak", {".var/app/org.mozilla.firefox/.mozilla/firefox"},
       ".var/app/org.mozilla.firefox/.mozilla/firefox",
       ".var/app/org.mozilla.firefox/cache/mozilla/firefox"},
      {"classic before snap", {"snap/firefox/common/.mozilla/firefox", ".mozilla/firefox"},
       ".mozilla/firefox", ".cache/mozilla/firefox"},
      {"xdg before flatpak",
       {".var/app/org.mozilla.firefox/.mozilla/firefox", "xdg-config/mozilla/firefox"},
       "xdg-config/mozilla/firefox", "xdg-cache/mozilla/firefox"},
  };
  for (const FirefoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each case, so no profiles.ini from an earlier case is seen.
    const std::string home = MakeFixtureDir("firefox-home");
    ScopedEnv homeVar("HOME", home);
    ScopedEnv config("XDG_CONFIG_HOME", home + "/xdg-config");
    ScopedEnv cache("XDG_CACHE_HOME", home + "/xdg-cache");
    MakeDirs(home + "/xdg-config");  // root takes only folders that are there
    MakeDirs(home + "/xdg-cache");
    for (const std::string& folder : c.profilesIni)
      WriteFile(home + "/" + folder + "/profiles.ini", "[Profile0]\nPath=x.default\n");
    EXPECT_EQ(home + "/" + c.roaming, TQKPaths::FirefoxRoamingDir());
    EXPECT_EQ(home + "/" + c.local, TQKPaths::FirefoxLocalDir());
  }
}

// WriteFile makes profiles.ini a folder holding x. Such a folder is no list, so the classic folder
// is returned.
TEST(Paths, AFolderNamedProfilesIniIsNoProfileList) {
  const std::string home = MakeFixtureDir("firefox-home");
  ScopedEnv homeVar("HOME", home);
  ScopedEnv config("XDG_CONFIG_HOME", home + "/xdg-config");
  WriteFile(home + "/xdg-config/mozilla/firefox/profiles.ini/x", "");
  EXPECT_EQ(home + "/.mozilla/firefox", TQKPaths::FirefoxRoamingDir());
}

struct LoginDefsCase {
  const char* name;
  const char* content;
  unsigned uidMin;
};

// Each case binds its own file over /etc/login.defs and unmounts it again afterwards, so the
// results differ only if UidMin reads the file anew on each call. Keys are separated from values
// by spaces or tabs, and full-line and trailing # comments are ignored. A missing key or an
// unusable value gives 1000.
TEST(Paths, UidMinComesFromLoginDefs) {
  struct stat st;
  // Bind mounting needs an existing file to mount over.
  if (stat("/etc/login.defs", &st) != 0) GTEST_SKIP() << "no /etc/login.defs to mount over";
  const LoginDefsCase cases[] = {
      {"plain", "UID_MIN 500\n", 500},
      {"tabs and other keys", "UID_MAX\t60000\nUID_MIN\t\t 2000\nGID_MIN 10\n", 2000},
      {"commented out", "#UID_MIN 10\n# UID_MIN 20\n", 1000},
      {"trailing comment", "UID_MIN 1500 # users start here\n", 1500},
      {"hexadecimal", "UID_MIN 0x3E8\n", 1000},
      {"garbage value", "UID_MIN many\n", 1000},
      {"negative value", "UID_MIN -5\n", 1000},
      {"missing", "PASS_MAX_DAYS 99999\n", 1000},
      {"empty", "", 1000},
  };
  const std::string dir = MakeFixtureDir("login-defs");
  for (const LoginDefsCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir + "/login.defs", c.content);
    BindMount(dir + "/login.defs", "/etc/login.defs");  // visible to this process only
    EXPECT_EQ(c.uidMin, SystemInfo::Default().UidMin());
    Unmount("/etc/login.defs");
  }
}

}  // namespace
}  // namespace sweepline::test
