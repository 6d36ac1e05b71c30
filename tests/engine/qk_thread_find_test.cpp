/*
 * Tests the file-search thread, both its primitives called one at a time and whole searches. The
 * primitives covered are the path filter (ticked drives and excluded folder names), recursive tree
 * collection, single-folder pattern collection and wildcard matching. Primitives builds a config,
 * a file list and a search thread around an InlineOwner, so a primitive runs on the test thread
 * and its results are read back from the list. RunSearch drives a full search and returns its
 * records, its messages and what an administrator would have to delete. The whole-search tests
 * check that switches are honoured, how a cancel ends a search, the order of groups and that an
 * invalid mask is rejected.
 */
#include "engine/qk_thread_find.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/search_run.h"

namespace {

using namespace sweepline::test;
using Lines = std::vector<std::string>;

// Runs every message in the calling thread, granting every path request, so the primitives
// can be called directly from a test.
class InlineOwner : public TQKThreadOwner {
 public:
  // The task runs before Post returns, with no queue, so no message is still pending when a
  // primitive returns.
  void Post(std::function<void()> task) override { task(); }
  // Only WM_CURRENT_PATH paths are kept in announced; every other message is just answered with a
  // new request.
  void HandleMessage(int message, const std::string& path) override {
    if (message == WM_CURRENT_PATH) announced.push_back(path);
    RequestPath();
  }
  Lines announced;
};

// Members are built in declaration order: config, owner, list, then thread. The list reads *config
// and the thread takes all three, so reordering the members would pass them objects not yet built.
struct Primitives {
  explicit Primitives(std::unique_ptr<TQKConfig> c)
      : config(std::move(c)), list(*config), thread(owner, *config, list) {}
  // Copies the list items in their stored order, so ExpectFoldersBeforeContents can check that
  // order. Describe turns each item into a line of group, kind letter and path relative to root,
  // as in "16 D sub".
  Lines Records(const std::string& root) const {
    std::vector<TQKRecordFile> records;
    for (int i = 0; i < list.Count(); ++i) records.push_back(list.Items(i));
    return Describe(records, root);
  }
  std::unique_ptr<TQKConfig> config;
  InlineOwner owner;
  TQKFileList list;
  TQKThreadFind thread;
};

// A set drops both order and duplicates, so tests that compare sets check the count separately
// when duplicates matter.
std::set<std::string> AsSet(const Lines& lines) { return {lines.begin(), lines.end()}; }

// Every record's parent folder, when it is recorded at all, was recorded before it.
void ExpectFoldersBeforeContents(const Lines& lines) {
  // The search starts at index 3, which skips a one- or two-digit group number. For "16 D sub" the
  // space at index 4 is found and "sub" is returned. For "0 F mine.tmp" the space at index 3 is
  // found and "mine.tmp" is returned. Spaces inside the path, as in "with space", survive because
  // only the first space from index 3 is used.
  auto pathOf = [](const std::string& line) { return line.substr(line.find(' ', 3) + 1); };
  std::set<std::string> all, seen;
  // The first pass gathers every recorded path. A parent that never appears, such as the walked
  // root itself or an excluded folder, therefore puts no demand on its children.
  for (const std::string& line : lines) all.insert(pathOf(line));
  for (const std::string& line : lines) {
    const std::string path = pathOf(line);
    const size_t slash = path.rfind('/');
    // Entries with no slash are top-level and have no recorded parent to check.
    if (slash != std::string::npos && all.count(path.substr(0, slash))) {
      EXPECT_TRUE(seen.count(path.substr(0, slash))) << path << " came before its folder";
    }
    seen.insert(path);
  }
}

// Each row gives a path, whether the drive check is on, and the expected verdict. An unticked
// drive fails only when the drive is checked. Excluded names match a whole path component
// regardless of case, including a trailing slash, so "TEMP" and "winsxs/" are refused while
// "Temporary" passes. With the drive check off, "/Cache" passes on names alone. Empty and relative
// paths always fail.
TEST(SearchThread, IsPathAllowedJudgesDrivesAndEveryFolderName) {
  const std::string ticked = MakeFixtureDrive("ticked");
  const std::string unticked = MakeFixtureDrive("unticked");
  // The first list holds search masks and the second holds directory exceptions, as the mask test
  // at the end of this file confirms.
  auto config = QuietConfig({}, {"Temp", "winsxs"});
  AddDrive(*config, ticked, true);
  AddDrive(*config, unticked, false);
  Primitives p(std::move(config));
  struct Row {
    std::string path;
    bool checkDrive;
    bool allowed;
  };
  const Row rows[] = {
      {"", true, false},
      {"", false, false},
      {ticked, true, true},
      {ticked + "/a/b", true, true},
      {unticked + "/a", true, false},
      {unticked + "/a", false, true},
      {ticked + "/Temp/x", true, false},
      {ticked + "/a/TEMP", true, false},
      {ticked + "/a/winsxs/", false, false},
      {ticked + "/a/Temporary", true, true},
      {"/Cache", false, true},
      {"/Temp", false, false},
      {"/User Data/Default/Cache", false, true},
      {"relative/path", true, false},
      {SandboxRoot() + "/not-a-fixture-drive", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + (row.checkDrive ? " (drive checked)" : ""));
    EXPECT_EQ(row.allowed, p.thread.IsPathAllowed(row.path, row.checkDrive));
  }
}

// A path that passes on names alone when drives exist is still refused once no drive is
// configured.
TEST(SearchThread, IsPathAllowedRefusesEverythingWithoutDrives) {
  Primitives p(QuietConfig());
  EXPECT_FALSE(p.thread.IsPathAllowed("/Cache", false));
}

// The tree mixes regular files, symlinks, special files, a read-only file, an excluded folder, a
// mount point and unusual names. The expected set shows that symlinks are recorded as files and
// never followed. Fifos, sockets, devices, the read-only file, the excluded winsxs folder and the
// whole mount are all left out. Names with spaces, newlines or bytes that are not valid UTF-8 are
// kept.
TEST(SearchThread, CollectTreeRecordsFoldersBeforeTheirContentsAndNothingElse) {
  const std::string drive = MakeFixtureDrive("collect");
  const std::string tree = drive + "/tree";
  WriteFile(tree + "/sub/f", "12");
  WriteFile(tree + "/sub/deeper/g", "");
  WriteFile(tree + "/readonly", "");
  chmod((tree + "/readonly").c_str(), 0444);
  MakeSymlink("sub", tree + "/link-to-dir");
  MakeSymlink("/", tree + "/link-to-root");
  MakeSymlink("/nowhere", tree + "/dangling");
  MakeFifo(tree + "/fifo");
  MakeSocket(tree + "/sock");
  MakeDevice(tree + "/null");
  WriteFile(tree + "/winsxs/h", "");
  WriteFile(tree + "/INFO2/i", "");
  WriteFile(tree + "/mnt/underneath", "");
  const std::string other = MakeFixtureDir("other");
  WriteFile(other + "/j", "");
  // The bind mount hides "underneath" and shows j instead. Since neither of them nor mnt appears
  // in the records, the walk does not enter a mounted folder. The assertion requires the mount to
  // succeed.
  ASSERT_EQ(0, mount(other.c_str(), (tree + "/mnt").c_str(), nullptr, MS_BIND, nullptr));
  WriteFile(tree + "/with space", "");
  WriteFile(tree + "/new\nline", "");
  WriteFile(tree + "/bad\xff", "");

  auto config = QuietConfig({}, {"winsxs"}, {"INFO2"});
  AddDrive(*config, drive);
  Primitives p(std::move(config));
  p.thread.CollectTree(tree, grTemporaryDirectory);

  const Lines records = p.Records(tree);
  EXPECT_EQ(AsSet({"16 D sub", "16 F sub/f", "16 D sub/deeper", "16 F sub/deeper/g",
                   "16 F link-to-dir", "16 F link-to-root", "16 F dangling", "16 F INFO2/i",
                   "16 F with space", "16 F new\nline", "16 F bad\xff"}),
            AsSet(records));
  // Eleven distinct lines are expected, so a larger count means something was recorded twice even
  // though the set comparison hid it.
  EXPECT_EQ(11u, records.size()) << "an entry was recorded twice";
  ExpectFoldersBeforeContents(records);
  // Only the subfolders that were descended into are announced. The walked root itself and the
  // excluded or mounted folders are not.
  EXPECT_EQ(AsSet({tree + "/sub", tree + "/sub/deeper", tree + "/INFO2"}),
            AsSet(p.owner.announced));
}

TEST(SearchThread, CollectTreeOfAMissingFolderDoesNothing) {
  const std::string drive = MakeFixtureDrive("missing");
  auto config = QuietConfig();
  AddDrive(*config, drive);
  Primitives p(std::move(config));
  p.thread.CollectTree(drive + "/missing", grTemporaryDirectory);
  // A trailing slash on the missing folder is handled the same way as the bare path.
  p.thread.CollectTree(drive + "/missing/", grTemporaryDirectory);
  EXPECT_EQ(0, p.list.Count());
  EXPECT_TRUE(p.owner.announced.empty());
}

// A normal user is shown only what they can delete; the rest is summed up.
TEST(SearchThread, WhatOnlyAnAdministratorCouldDeleteIsLeftOutAndCounted) {
  const std::string drive = MakeFixtureDrive("needs-admin");
  WriteFile(drive + "/mine.tmp", "junk");
  // The ordinary user owns the file, but not the folder it sits in, so the user cannot unlink it.
  WriteFile(drive + "/rootdir/a.tmp", "four");        // the user's file in root's folder
  WriteFile(drive + "/sticky/own.tmp", "junk");
  WriteFile(drive + "/sticky/other.tmp", "sixsix");  // another user's, in a sticky folder
  // The empty name sets the owner of the drive root itself, which lets the user remove mine.tmp
  // from it.
  for (const char* name : {"", "/mine.tmp", "/rootdir/a.tmp", "/sticky/own.tmp"})
    SetOwner(drive + name, kOrdinaryUid);
  SetOwner(drive + "/sticky/other.tmp", kOrdinaryUid + 1);
  // Mode 01777 makes the folder world-writable and sticky. Anyone may create entries in it, but
  // only an entry's owner, the folder's owner or root may remove one.
  chmod((drive + "/sticky").c_str(), 01777);
  auto search = [&] {
    auto config = QuietConfig({"*.tmp"});
    // Turns the mask sweep on; without it the masks alone find nothing, as the next test below
    // shows.
    config->Settings.AdditionalOptions.FileSearchMasks = 1;
    AddDrive(*config, drive);
    const SearchOutcome outcome = RunSearch(*config);
    std::string out;
    for (const std::string& line : AsSet(Describe(outcome.records, drive))) out += line + ";";
    return out + std::to_string(outcome.needsAdmin.count) + " need " +
           std::to_string(outcome.needsAdmin.size) + " bytes";
  };
  // As the ordinary user, a.tmp (four bytes) and other.tmp (six bytes) are counted instead of
  // listed, giving 2 files and 10 bytes. As root, all four files are listed and nothing is
  // counted.
  EXPECT_EQ("0 F mine.tmp;0 F sticky/own.tmp;2 need 10 bytes", RunAsUser(kOrdinaryUid, search));
  EXPECT_EQ("0 F mine.tmp;0 F rootdir/a.tmp;0 F sticky/other.tmp;0 F sticky/own.tmp;0 need 0 bytes",
            search());
}

// The private folder is left owned by root with mode 0700, so the ordinary user can record it but
// cannot list it. NotSearched counts each such folder: 1 as the user and 0 as root, where secret
// is found.
TEST(SearchThread, CollectTreeRecordsAnUnreadableFolderWithoutItsContents) {
  const std::string drive = MakeFixtureDrive("unreadable");
  WriteFile(drive + "/tree/private/secret", "");
  chmod((drive + "/tree/private").c_str(), 0700);
  WriteFile(drive + "/tree/mine/x", "");
  SetOwner(drive + "/tree", kOrdinaryUid);  // so the user may remove what is in it
  SetOwner(drive + "/tree/mine", kOrdinaryUid);
  SetOwner(drive + "/tree/mine/x", kOrdinaryUid);
  auto walk = [&] {
    auto config = QuietConfig();
    AddDrive(*config, drive);
    Primitives p(std::move(config));
    p.thread.CollectTree(drive + "/tree", grRecycleBin);
    std::string out;
    for (const std::string& line : AsSet(p.Records(drive + "/tree"))) out += line + ";";
    return out + std::to_string(p.thread.NotSearched()) + " not searched";
  };
  EXPECT_EQ("18 D mine;18 D private;18 F mine/x;1 not searched", RunAsUser(kOrdinaryUid, walk));
  EXPECT_EQ("18 D mine;18 D private;18 F mine/x;18 F private/secret;0 not searched", walk());
}

// Only names that fit the pattern with matching case are taken, and the walk does not go below the
// folder. The "History Index" folder, the read-only file and the fifo are left out. The symlink is
// taken as a file.
TEST(SearchThread, CollectPatternTakesFittingFilesOfOneFolder) {
  const std::string drive = MakeFixtureDrive("pattern");
  const std::string dir = drive + "/Default";
  for (const char* name : {"History", "History-journal", "history", "Historx", "Cookies"})
    WriteFile(dir + "/" + name, "");
  WriteFile(dir + "/History Index/inside", "");
  WriteFile(dir + "/History-readonly", "");
  chmod((dir + "/History-readonly").c_str(), 0444);
  MakeSymlink("History", dir + "/History-link");
  MakeFifo(dir + "/History-fifo");
  auto config = QuietConfig();
  AddDrive(*config, drive);
  Primitives p(std::move(config));
  p.thread.CollectPattern(dir, grChromeHistory, "History*");
  EXPECT_EQ(AsSet({"15 F History", "15 F History-journal", "15 F History-link"}),
            AsSet(p.Records(dir)));
}

TEST(SearchThread, PatternsMatchLikeADirectorySearchButWithCase) {
  struct Row {
    const char* pattern;
    const char* name;
    bool fits;
  };
  const Row rows[] = {
      {"*.deb", "a_1.0_amd64.deb", true}, {"*.deb", "a.deb.part", false},
      {"*.deb", ".deb", true},            {"*.deb", "a.DEB", false},
      {"History*", "History", true},      {"History*", "history", false},
      {"?x", "\xc3\xa9x", true},          {"??x", "\xc3\xa9x", false},
      {"a*b*c", "aXbYbZc", true},         {"a*b", "ab", true},
      {"*", "", true},                    {"?", "", false},
      {"a?c", "abbc", false},             {"*a", "bbbba", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.pattern) + " / " + row.name);
    EXPECT_EQ(row.fits, FitsPattern(row.pattern, row.name));
  }
}

// A mask is configured but no sweep is switched on. The thread then posts WM_SEARCH_DONE alone,
// without ever announcing a path.
TEST(SearchThread, NothingSwitchedOnEndsAtOnceWithoutAPath) {
  const std::string drive = MakeFixtureDrive("quiet");
  WriteFile(drive + "/dir/a.tmp", "");
  auto config = QuietConfig({"*.tmp"});
  AddDrive(*config, drive);
  const SearchOutcome outcome = RunSearch(*config);
  EXPECT_TRUE(outcome.records.empty());
  ASSERT_EQ(1u, outcome.messages.size());
  EXPECT_EQ(WM_SEARCH_DONE, outcome.messages[0].first);
}

TEST(SearchThread, ACancelDuringTheMaskSweepSkipsEveryLaterSweep) {
  FixtureHome home;
  const std::string drive = MakeFixtureDrive("cancel");
  // Twenty folders ensure that a cancel at the first announced path leaves fewer than twenty
  // records.
  for (int i = 0; i < 20; ++i) WriteFile(drive + "/d" + std::to_string(i) + "/x.tmp", "");
  SetOwnerOfTree(drive, kOrdinaryUid);
  // These files would be found by later sweeps, so any record outside grSearchMasks would show
  // that a sweep ran after the cancel.
  WriteFile(home.Tmp() + "/leftover", "");
  WriteFile(home.Data() + "/recently-used.xbel", "");
  auto config = QuietConfig({"*.tmp"});
  AddDrive(*config, drive);
  AddDrive(*config, home.Drive());
  config->Settings.AdditionalOptions = TQKAdditionalOptions{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, {}};
  const SearchOutcome outcome = RunSearch(*config, [](TQKThreadFind& thread, int message,
                                                      const std::string&) {
    // Terminate is called from inside the owner's handling of the first announced path.
    if (message == WM_CURRENT_PATH) thread.Terminate();
  });
  for (const TQKRecordFile& r : outcome.records) EXPECT_EQ(grSearchMasks, r.Group) << r.Path();
  EXPECT_LT(outcome.records.size(), 20u);
  ASSERT_GE(outcome.messages.size(), 3u);
  const auto& m = outcome.messages;
  // Even after a cancel, the thread announces an empty path as its next-to-last message and ends
  // with WM_SEARCH_DONE.
  EXPECT_EQ(WM_CURRENT_PATH, m[m.size() - 2].first);
  EXPECT_EQ("", m[m.size() - 2].second);
  EXPECT_EQ(WM_SEARCH_DONE, m.back().first);
}

TEST(SearchThread, GroupsComeInTheOrderOfTheSweeps) {
  FixtureHome home;
  // Shadowing makes the /var writes below land in fixture folders rather than the machine's own.
  for (const char* folder : kShadowedFolders) ShadowFolder(folder);
  const std::string drive = MakeFixtureDrive("everything");
  WriteFile(drive + "/junk.tmp", "");
  SetOwnerOfTree(drive, kOrdinaryUid);
  WriteFile(drive + "/.Trash-1000/files/t", "");
  WriteFile(home.Home() + "/.mozilla/firefox/profiles.ini", "[Profile0]\nPath=p\n");
  WriteFile(home.Home() + "/.mozilla/firefox/p/places.sqlite", "");
  WriteFile(home.Home() + "/.mozilla/firefox/p/cookies.sqlite", "");
  WriteFile(home.Cache() + "/mozilla/firefox/p/cache2/c", "");
  WriteFile(home.Home() + "/.opera/cookies4.dat", "");
  WriteFile(home.Config() + "/google-chrome/Default/History", "");
  WriteFile(home.Tmp() + "/t", "");
  WriteFile("/var/tmp/t", "");
  WriteFile(home.Data() + "/recently-used.xbel", "");
  WriteFile("/var/cache/apt/archives/a.deb", "");
  WriteFile("/var/log/syslog.1", "");
  WriteFile("/var/log/journal/m/system@1.journal", "");
  WriteFile(home.Cache() + "/thumbnails/normal/t.png", "");
  WriteFile("/var/crash/app.crash", "");
  WriteFile(home.Cache() + "/pip/http/p", "");
  auto config = QuietConfig({"*.tmp"});
  for (const std::string& root :
       {drive, home.Drive(), std::string("/var/tmp"), std::string("/var/cache/apt/archives"),
        std::string("/var/log"), std::string("/var/crash")})
    AddDrive(*config, root);
  TQKRecordConfig& s = config->Settings;
  s.AdditionalOptions = TQKAdditionalOptions{1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, {}};
  s.Browsers.InternetExplorer = s.Browsers.Firefox = s.Browsers.Opera = 1;
  s.Browsers.Safari = s.Browsers.Chrome = 1;
  config->InstalledBrowsers = TQKInstalledBrowsers{true, true, true, true, true};
  std::vector<int> groups;
  for (const TQKRecordFile& r : RunSearch(*config).records) groups.push_back(r.Group);
  // Records arrive group by group in sweep order, not numeric order: group 6 comes before group 5.
  // Groups that match several files repeat, such as 24 three times.
  EXPECT_EQ((std::vector<int>{0, 4, 6, 5, 5, 7, 15, 16, 16, 17, 18, 19, 20, 21, 22, 23, 24, 24, 24}),
            groups);
}

// A malformed pattern in either the search masks or the directory exceptions makes the constructor
// throw EMaskException, so no thread object is ever built.
TEST(SearchThread, AnInvalidMaskFailsBeforeAnyThreadExists) {
  for (bool inExceptions : {false, true}) {
    SCOPED_TRACE(inExceptions ? "directory exception" : "search mask");
    auto config = inExceptions ? QuietConfig({"*.tmp"}, {"[x"}) : QuietConfig({"[x"});
    TQKFileList list(*config);
    InlineOwner owner;
    EXPECT_THROW(TQKThreadFind(owner, *config, list), EMaskException);
  }
}

}  // namespace
