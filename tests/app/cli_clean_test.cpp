// `sweepline-cli clean`, run as the built program on fixture drives: it deletes exactly what
// a search finds there, reports it, and never reaches outside through a link.
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "config/qk_config.h"
#include "support/config_cli_run.h"
#include "support/removal_fixtures.h"
#include "support/sandbox.h"
#include "support/search_cli.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

// True when `text` begins with `head`. `compare(0, n, head)` looks only at the first n characters,
// and a shorter `text` compares unequal, so `StartsWith("Del", "Deleted: ")` is false.
bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

// A configuration file with the factory defaults and the delete method `mode`.
std::string ConfigFileWithMode(TQKDeleteMode mode) {
  // Starts from the factory defaults in a fresh fixture folder (nothing is loaded), so only the
  // delete method differs. `Save` must run before the file name is returned, because the CLI reads
  // the file from disk.
  TQKConfig config(MakeFixtureDir("config") + "/system.dat");
  config.Settings.DeleteFiles.Mode = mode;
  config.Save();
  return config.FileName;
}

// Of the three files, `a.tmp` and `folder/b.bak` match the default masks, and `keep.txt` must
// survive with its content. The output is then two record lines in either order, followed by two
// summary lines.
TEST(CleanCommand, DeletesWhatItFindsAndListsIt) {
  const std::string drive = UserDrive("clean-text", {"a.tmp", "folder/b.bak", "keep.txt"}, "junk");
  const CliResult run = RunSweeplineCli({"--drive", drive, "clean"});
  ASSERT_EQ(0, run.exitCode) << run.err;
  const std::vector<std::string> lines = LinesOf(run.out);
  ASSERT_EQ(4u, lines.size()) << run.out;
  // A record line is tab-separated: group text, kind, size in bytes (4 for "junk"), then the full
  // path. The order of the two matches is not fixed, so each of the first two lines may be either
  // file.
  const std::string line = "Search masks\tFile\t4\t" + drive + "/";
  EXPECT_TRUE(lines[0] == line + "a.tmp" || lines[0] == line + "folder/b.bak") << lines[0];
  EXPECT_TRUE(lines[1] == line + "a.tmp" || lines[1] == line + "folder/b.bak") << lines[1];
  // Only the start of each summary line is checked, so whatever follows the comma may change
  // without failing the test.
  EXPECT_TRUE(StartsWith(lines[2], "Deleted: 2 entries, ")) << lines[2];
  EXPECT_TRUE(StartsWith(lines[3], "Not deleted: 0 entries, ")) << lines[3];
  EXPECT_FALSE(Exists(drive + "/a.tmp"));
  EXPECT_FALSE(Exists(drive + "/folder/b.bak"));
  EXPECT_EQ("junk", ReadWholeText(drive + "/keep.txt"));
}

TEST(CleanCommand, WhatStaysIsListedWithItsReasonAndExitsOne) {
  const std::string drive = UserDrive("clean-in-use", {"held.tmp", "free.tmp"}, "junk");
  // `held.tmp` is kept open by another holder, so the CLI cannot take it and must exit with 1
  // instead of 0.
  OpenElsewhere holder(drive + "/held.tmp");
  ASSERT_TRUE(holder.opened());
  const CliResult run = RunSweeplineCli({"--drive", drive, "clean"});
  ASSERT_EQ(1, run.exitCode) << run.err;
  const std::vector<std::string> lines = LinesOf(run.out);
  ASSERT_EQ(4u, lines.size()) << run.out;
  // In text, only the entry that went is listed ahead of the summaries. The one that stayed comes
  // after them as "path: reason". A count of one takes the singular "entry".
  EXPECT_EQ("Search masks\tFile\t4\t" + drive + "/free.tmp", lines[0]);
  EXPECT_TRUE(StartsWith(lines[1], "Deleted: 1 entry, ")) << lines[1];
  EXPECT_TRUE(StartsWith(lines[2], "Not deleted: 1 entry, ")) << lines[2];
  EXPECT_EQ(drive + "/held.tmp: in use", lines[3]);
  EXPECT_EQ("junk", ReadWholeText(drive + "/held.tmp"));
}

TEST(CleanCommand, ReasonsForWhatStays) {
  const std::string drive = UserDrive("clean-reasons", {"locked/a.tmp", "free.tmp"}, "junk");
  // `chattr +i` makes the folder immutable. Where that fails, `chmod 0555` takes away write
  // permission instead. Either way `a.tmp` inside cannot be unlinked, and the JSON must name it
  // `permissionDenied`.
  ASSERT_EQ(0, system(("chattr +i '" + drive + "/locked' 2>/dev/null || chmod 0555 '" + drive +
                       "/locked'").c_str()));
  const std::string readOnly = UserDrive("clean-reasons-ro", {"b.tmp"}, "junk");
  // `MS_REMOUNT | MS_BIND | MS_RDONLY` changes the flags of an existing bind mount, so `readOnly`
  // must already be a mount point. Afterwards every removal there fails as a read-only file
  // system.
  ASSERT_EQ(0, mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                     nullptr));
  const CliResult run =
      RunSweeplineCli({"--json", "--drive", drive, "--drive", readOnly, "clean"});
  // The immutable flag is cleared straight after the run, before any assertion can end the test
  // early. Its failure is ignored, since the chmod path sets no flag.
  system(("chattr -i '" + drive + "/locked' 2>/dev/null").c_str());
  EXPECT_EQ(1, run.exitCode) << run.err;
  EXPECT_NE(std::string::npos, run.out.find("{\"path\": \"" + drive +
                                            "/locked/a.tmp\", \"reason\": \"permissionDenied\"}"))
      << run.out;
  EXPECT_NE(std::string::npos, run.out.find("{\"path\": \"" + readOnly +
                                            "/b.tmp\", \"reason\": \"readOnlyFileSystem\"}"))
      << run.out;
  // `free.tmp` on the first drive still goes: refusals on other entries and on the second drive do
  // not stop the rest of the run.
  EXPECT_FALSE(Exists(drive + "/free.tmp"));
}

// A refused trash is named with what is wrong with it, in text and JSON, and nothing is
// removed in its stead.
TEST(CleanCommand, AnEntryLeftForWantOfASafeTrashSaysWhich) {
  // The trash this test plants is `.Trash-0`, the per-user trash for uid 0, so it only applies
  // when running as root.
  if (geteuid() != 0) GTEST_SKIP() << "root's trash rules";
  const std::string drive = UserDrive("clean-unsafe-trash", {"junk.tmp"}, "junk");
  const std::string decoy = MakeFixtureDir("decoy");
  // The drive's trash folder is a link to a decoy outside the drive. The CLI must refuse it
  // instead of moving anything through it.
  ASSERT_EQ(0, symlink(decoy.c_str(), (drive + "/.Trash-0").c_str()));
  const std::string config = ConfigFileWithMode(dmMoveToRecycleBin);
  const CliResult text = RunSweeplineCli({"--config", config, "--drive", drive, "clean"});
  EXPECT_EQ(1, text.exitCode) << text.err;
  // The text reason names the entry, then the trash path and what is wrong with it. The newlines
  // on both sides make the match cover a whole line.
  EXPECT_NE(std::string::npos,
            text.out.find("\n" + drive + "/junk.tmp: no safe trash on this drive: " + drive +
                          "/.Trash-0 is a link\n"))
      << text.out;
  const CliResult json =
      RunSweeplineCli({"--config", config, "--json", "--drive", drive, "clean"});
  EXPECT_NE(std::string::npos,
            json.out.find("{\"path\": \"" + drive + "/junk.tmp\", \"reason\": \"noSafeTrash\", "
                          "\"trash\": \"" + drive + "/.Trash-0\", \"trashProblem\": \"link\"}"))
      << json.out;
  // The file keeps its content and the decoy stays empty. The refused move neither went through
  // the link nor fell back to removing the file.
  EXPECT_EQ("junk", ReadWholeText(drive + "/junk.tmp"));
  EXPECT_TRUE(std::filesystem::is_empty(decoy));
}

// Unlike the text output, JSON lists every record, kept or gone, each with a deleted flag and
// result. The records are followed by totals and the notDeleted list with reasons.
TEST(CleanCommand, JsonHasEveryRecordWithItsDeletedFlag) {
  const std::string drive = UserDrive("clean-json", {"held.tmp", "free.tmp"}, "junk");
  OpenElsewhere holder(drive + "/held.tmp");
  ASSERT_TRUE(holder.opened());
  const CliResult run = RunSweeplineCli({"--json", "--drive", drive, "clean"});
  ASSERT_EQ(1, run.exitCode) << run.err;
  const std::string record = "\n  {\"path\": \"" + drive + "/";
  // Both records share this middle part and differ only in name and outcome. Each is a 4-byte file
  // in group 0, printed as "Search masks".
  const std::string rest = ".tmp\", \"kind\": 0, \"group\": 0, \"groupText\": \"Search masks\", "
                           "\"size\": 4, \"ticked\": true, \"deleted\": ";
  const std::string held = record + "held" + rest + "false, \"result\": \"notDeleted\"}";
  const std::string free = record + "free" + rest + "true, \"result\": \"deleted\"}";
  // `count` and `totalSize` cover both records (2 × 4 = 8 bytes), while `deletedCount` and
  // `deletedSize` cover only `free.tmp` (1 and 4). The method is "remove" because no configuration
  // picks another.
  const std::string tail = "\n], \"count\": 2, \"totalSize\": 8, \"method\": \"remove\", "
                           "\"deletedCount\": 1, "
                           "\"deletedSize\": 4, \"notDeleted\": [\n  {\"path\": \"" +
                           drive + "/held.tmp\", \"reason\": \"inUse\"}\n]}\n";
  // The whole output is compared exactly, accepting either order of the two records.
  EXPECT_TRUE(run.out == "{\"records\": [" + held + "," + free + tail ||
              run.out == "{\"records\": [" + free + "," + held + tail)
      << run.out;
}

// Each method empties the drive, and the text and JSON say what it did with the entries:
// never "deleted" for what went to the Trash or was overwritten.
TEST(CleanCommand, EachMethodEmptiesTheDriveAndSaysWhatItDid) {
  struct Row {
    TQKDeleteMode mode;
    // When set, this is a suffix added to the drive path. The trashed file is expected there under
    // its base name, without its `sub/` folder.
    const char* trashed;  // where the file lands, below the drive; null when it is gone
    const char* summary;
    const char* method;
    const char* result;
  } rows[] = {
      {dmRemove, nullptr, "Deleted: 1 entry, ", "remove", "deleted"},
      {dmShred, nullptr, "Overwritten and removed: 1 entry, ", "shred", "shredded"},
      {dmMoveToRecycleBin, "/.Trash-0/files", "Moved to the Trash: 1 entry, ", "trash",
       "trashed"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method);
    const std::string config = ConfigFileWithMode(row.mode);
    // Each mode gets fresh drives, one for the text run and one for the JSON run, since the text
    // run has already emptied the first.
    const std::string drive = UserDrive("clean-mode", {"sub/junk.tmp"}, "junk");
    const CliResult run = RunSweeplineCli({"--config", config, "--drive", drive, "clean"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_TRUE(StartsWith(LinesOf(run.out).at(1), row.summary)) << run.out;
    EXPECT_FALSE(Exists(drive + "/sub/junk.tmp"));
    // Only the trash row leaves a copy. It must sit in the trash's `files` folder with its content
    // unchanged.
    if (row.trashed) {
      EXPECT_EQ("junk", ReadWholeText(drive + row.trashed + "/junk.tmp"));
    }
    const std::string jsonDrive = UserDrive("clean-mode-json", {"sub/junk.tmp"}, "junk");
    const CliResult json =
        RunSweeplineCli({"--json", "--config", config, "--drive", jsonDrive, "clean"});
    ASSERT_EQ(0, json.exitCode) << json.err;
    // The `}\n]` anchor ties this result to the last record, directly before the records array
    // closes.
    EXPECT_NE(std::string::npos,
              json.out.find("\"deleted\": true, \"result\": \"" + std::string(row.result) +
                            "\"}\n]"))
        << json.out;
    // Shred reports the method "shred" and the result "shredded", and trash reports "trash" and
    // "trashed", never "deleted".
    EXPECT_NE(std::string::npos,
              json.out.find(", \"method\": \"" + std::string(row.method) + "\", "))
        << json.out;
  }
}

// The text output speaks the environment's language, with the count's plural form.
TEST(CleanCommand, SummaryInTheLanguageOfTheEnvironment) {
  const struct {
    const char* lang;
    const char* deleted;
    const char* notDeleted;
  } rows[] = {
      {"de_DE.UTF-8", "Gel\u00f6scht: 1 Eintrag, ", "Nicht gel\u00f6scht: 0 Eintr\u00e4ge, "},
      {"C.UTF-8", "Deleted: 1 entry, ", "Not deleted: 0 entries, "}};
  const char* lang = std::getenv("LANG");
  // Copies the old value, since the pointer from `getenv` may not stay valid once `setenv` is
  // called.
  const std::string before = lang ? lang : "";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lang);
    const std::string drive = UserDrive("clean-language", {"a.tmp"}, "junk");
    setenv("LANG", row.lang, 1);
    const CliResult run = RunSweeplineCli({"--drive", drive, "clean"});
    // LANG is restored right after the run, before assertions that may return early. It is unset
    // again if it was unset at the start.
    lang ? setenv("LANG", before.c_str(), 1) : unsetenv("LANG");
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_TRUE(StartsWith(LinesOf(run.out).at(1), row.deleted)) << run.out;
    EXPECT_TRUE(StartsWith(LinesOf(run.out).at(2), row.notDeleted)) << run.out;
  }
}

// Moving to the trash twice: the second run finds nothing of what the first one trashed, so
// the trashed entry keeps its record of where it came from.
TEST(CleanCommand, WhatWasTrashedIsNotFoundAgain) {
  const std::string drive = UserDrive("clean-twice", {"sub/disk.tmp"}, "junk");
  const std::string config = ConfigFileWithMode(dmMoveToRecycleBin);
  // The trash keeps a `.trashinfo` record for each trashed file, named after the file in the
  // `info` folder.
  const std::string info = drive + "/.Trash-0/info/disk.tmp.trashinfo";
  const CliResult first = RunSweeplineCli({"--config", config, "--drive", drive, "clean"});
  ASSERT_EQ(0, first.exitCode) << first.err;
  ASSERT_EQ("junk", ReadWholeText(drive + "/.Trash-0/files/disk.tmp"));
  const std::string record = ReadWholeText(info);
  // The recorded `Path` is relative to the drive root (`sub/disk.tmp`), not absolute.
  EXPECT_NE(std::string::npos, record.find("\nPath=sub/disk.tmp\n")) << record;
  const CliResult second =
      RunSweeplineCli({"--json", "--config", config, "--drive", drive, "clean"});
  EXPECT_EQ(0, second.exitCode) << second.err;
  // The second run must find nothing under `.Trash`. Both the trashed file and its record are left
  // byte for byte as they were.
  EXPECT_EQ(std::string::npos, second.out.find(".Trash")) << second.out;
  EXPECT_EQ("junk", ReadWholeText(drive + "/.Trash-0/files/disk.tmp"));
  EXPECT_EQ(record, ReadWholeText(info));
}

// Removing: a trashed file goes with its .trashinfo (the trash sweep) or not at all.
TEST(CleanCommand, RemovingLeavesNoTrashRecordWithoutItsFile) {
  // Without the trash sweep, the file and its `.trashinfo` under `.Trash-1000` both stay. With it,
  // both go. In no case is the record left without its file. `outside.tmp` goes either way.
  for (const bool trashSweep : {false, true}) {
    SCOPED_TRACE(trashSweep);
    const std::string drive = UserDrive(
        "clean-trash", {"outside.tmp", ".Trash-1000/files/disk.tmp",
                        ".Trash-1000/info/disk.tmp.trashinfo"}, "junk");
    TQKConfig config(MakeFixtureDir("config") + "/system.dat");
    config.Settings.AdditionalOptions.RecycleBin = trashSweep;
    config.Save();
    const CliResult run = RunSweeplineCli({"--config", config.FileName, "--drive", drive, "clean"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_FALSE(Exists(drive + "/outside.tmp"));
    EXPECT_EQ(!trashSweep, Exists(drive + "/.Trash-1000/files/disk.tmp"));
    EXPECT_EQ(!trashSweep, Exists(drive + "/.Trash-1000/info/disk.tmp.trashinfo"));
  }
}

// With the factory masks ("*.001", "*.002"), a split archive stays whole; a lone numbered
// file is still junk.
TEST(CleanCommand, SplitArchivesStayWhole) {
  const std::string drive = UserDrive(
      "clean-split", {"backup.7z.001", "backup.7z.002", "backup.7z.003", "x.001"}, "part");
  const CliResult run = RunSweeplineCli({"--drive", drive, "clean"});
  ASSERT_EQ(0, run.exitCode) << run.err;
  for (const char* part : {"backup.7z.001", "backup.7z.002", "backup.7z.003"})
    EXPECT_EQ("part", ReadWholeText(drive + "/" + part)) << part;
  EXPECT_FALSE(Exists(drive + "/x.001"));
}

// A tree that tar unpacked into the temporary folder a moment ago carries old modification
// times, but its entries changed just now: it stays, with every method.
TEST(CleanCommand, ATreeUnpackedAMomentAgoStaysWithEveryMethod) {
  for (const TQKDeleteMode mode : {dmRemove, dmMoveToRecycleBin, dmShred}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // A fresh fixture home per mode, so one mode's run cannot leave its mark on the next.
    FixtureHome home;
    const std::string stage = MakeFixtureDir("tarball");
    WriteFile(stage + "/project/src/main.c", "int main;");
    WriteFile(stage + "/project/notes.txt", "notes");
    const std::string tarball = stage + "/project.tar";
    // `touch -d '3 days ago'` backdates the tree. Extracting with `tar` restores those old
    // modification times, while the entries' change times are set at extraction.
    const std::string pack = "touch -d '3 days ago' '" + stage + "/project' '" + stage +
                             "/project/src' '" + stage + "/project/src/main.c' '" + stage +
                             "/project/notes.txt' && tar -C '" + stage + "' -cf '" + tarball +
                             "' project && tar -C '" + home.Tmp() + "' -xf '" + tarball + "'";
    ASSERT_EQ(0, std::system(pack.c_str())) << pack;
    TQKConfig config(MakeFixtureDir("config") + "/system.dat");
    // Replaces every additional option at once with these values, so no factory default of these
    // options applies here.
    config.Settings.AdditionalOptions = TQKAdditionalOptions{0, 1, 0, 0, 0, 0, 24, 0, 0, 0, 0, {}};
    config.Settings.DeleteFiles.Mode = mode;
    config.Save();
    const CliResult run =
        RunSweeplineCli({"--config", config.FileName, "--drive", home.Drive(), "clean"});
    // Each mode must exit with 0 and leave both unpacked files with their content.
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("int main;", ReadWholeText(home.Tmp() + "/project/src/main.c"));
    EXPECT_EQ("notes", ReadWholeText(home.Tmp() + "/project/notes.txt"));
  }
}

// `"[abc"` is not a valid mask. The CLI must exit with 2, print nothing on standard output and
// name the mask on standard error. `a.tmp` stays even though `*.tmp` would match it, so masks are
// checked before anything is searched or removed.
TEST(CleanCommand, AnInvalidConfiguredMaskEndsBeforeAnythingIsDeleted) {
  const std::string drive = UserDrive("clean-bad-mask", {"a.tmp"}, "junk");
  TQKConfig config(MakeFixtureDir("bad-mask-config") + "/system.dat");
  config.Settings.FileSearchMasks = {"*.tmp", "[abc"};
  config.Save();
  const CliResult run = RunSweeplineCli({"--config", config.FileName, "--drive", drive, "clean"});
  EXPECT_EQ(2, run.exitCode);
  EXPECT_EQ("", run.out);
  EXPECT_EQ("'[abc' is an invalid mask at (5)\n", run.err);
  EXPECT_EQ("junk", ReadWholeText(drive + "/a.tmp"));
}

TEST(CleanCommand, CtrlCDuringTheSearchDeletesNothing) {
  std::vector<std::string> files;
  // Fifty folders, each with a `junk.tmp` that the default masks would take.
  for (int i = 0; i < 50; ++i) files.push_back("folder" + std::to_string(i) + "/junk.tmp");
  const std::string drive = UserDrive("clean-interrupt", files, "junk");
  // The first folder's path waits on the stopped terminal, so the search waits with it.
  CliOnTerminal terminal({"--progress", "--drive", drive, "clean"}, true);
  ASSERT_TRUE(terminal.WaitUntilCatchingInterrupt());
  // The interrupt is sent while output is still held back, so the search is still waiting when the
  // signal arrives. Output is resumed only afterwards.
  terminal.Interrupt();
  terminal.ResumeOutput();
  const CliResult run = terminal.Finish();
  // 130 is 128 plus SIGINT's number 2, the shell's usual status for a run ended by Ctrl-C.
  EXPECT_EQ(130, run.exitCode);
  // No record was printed, so the first line is already the summary, with zero entries deleted.
  EXPECT_TRUE(StartsWith(LinesOf(run.out).at(0), "Deleted: 0 entries, ")) << run.out;
  for (const std::string& file : files) EXPECT_TRUE(Exists(drive + "/" + file)) << file;
}

// Swaps the folders tree/d<i> for links to decoy/d<i> and back, one after the other, until
// `stop`.
void SwapFoldersForLinks(const std::string& tree, const std::string& decoy, int folders,
                         const std::atomic<bool>& stop) {
  // Cycles through the indices 0 to `folders - 1`, checking `stop` before each swap. When the
  // rename fails, that index is skipped.
  for (int i = 0; !stop.load(); i = (i + 1) % folders) {
    const std::string dir = tree + "/d" + std::to_string(i);
    const std::string real = dir + ".real";
    if (rename(dir.c_str(), real.c_str()) != 0) continue;
    // While the link is in place, `tree/d<i>` points at the decoy's folder of the same name, full
    // of "keep" files.
    symlink((decoy + "/d" + std::to_string(i)).c_str(), dir.c_str());
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // stay swapped a while
    // The link is removed before the real folder is moved back, because `rename` cannot replace a
    // path that is taken by a link.
    unlink(dir.c_str());
    rename(real.c_str(), dir.c_str());
  }
}

TEST(CleanCommand, FoldersSwappedForLinksDuringTheRunNeverLeadOutside) {
  // 20 folders of 10 files: 200 files in the tree, with a decoy file of the same relative name for
  // each.
  constexpr int kFolders = 20, kFiles = 10;
  const TQKDeleteMode modes[] = {dmRemove, dmShred, dmMoveToRecycleBin};
  for (TQKDeleteMode mode : modes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    std::vector<std::string> names;
    for (int d = 0; d < kFolders; ++d)
      for (int f = 0; f < kFiles; ++f)
        names.push_back("d" + std::to_string(d) + "/f" + std::to_string(f) + ".tmp");
    const std::string drive = UserDrive("clean-race", {}, "junk");
    const std::string decoy = MakeFixtureDir("decoy");
    for (const std::string& name : names) {
      WriteFile(drive + "/tree/" + name, "junk");
      WriteFile(decoy + "/" + name, "keep");
    }
    SetOwnerOfTree(drive, kOrdinaryUid);
    SetOwnerOfTree(decoy, kOrdinaryUid);
    std::atomic<bool> stop{false};
    // `std::cref` hands the thread a reference to `stop`. `std::thread` would otherwise copy its
    // arguments, and the loop would never see the change.
    std::thread swapper(SwapFoldersForLinks, drive + "/tree", decoy, kFolders, std::cref(stop));
    const CliResult run =
        RunSweeplineCli({"--config", ConfigFileWithMode(mode), "--drive", drive, "clean"});
    // The swapper is stopped and joined before the checks, so no swap is still under way while the
    // decoy is read.
    stop = true;
    swapper.join();
    // Entries met while their folder was swapped stay, and are reported.
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << run.err;
    // Every decoy file must still read "keep". `ASSERT` stops at the first one that was touched.
    for (const std::string& name : names)
      ASSERT_EQ("keep", ReadWholeText(decoy + "/" + name)) << name;
  }
}

}  // namespace
