// `sweepline-cli preview`, run as the built program on fixture drives.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "support/search_cli.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;


TEST(PreviewCommand, ListsEveryRecordOnOneLineAndSumsThemUp) {
  const std::string drive =
      UserDrive("preview-text", {"tab\tname.tmp", "new\nline.bak", "back\\slash.tmp",
                                 "bad\xff.tmp", "folder/deep.old", "keep.txt",
                                 "esc\x1b[2Jcr\r.tmp"});
  std::string big(1572864, 'x');
  WriteFile(drive + "/big.tmp", big);
  SetOwner(drive + "/big.tmp", kOrdinaryUid);
  WriteFile(drive + "/.Trash-1000/files/thrown away", "abc");

  const CliResult run = RunSweeplineCli({"--drive", drive, "preview"});
  ASSERT_EQ(0, run.exitCode) << run.err;
  const std::vector<std::string> lines = LinesOf(run.out);
  ASSERT_EQ(9u, lines.size()) << run.out;
  const std::string g0 = "Search masks\tFile\t0\t" + drive + "/";
  EXPECT_EQ((std::set<std::string>{g0 + "tab\\tname.tmp", g0 + "new\\nline.bak",
                                   g0 + "back\\\\slash.tmp", g0 + "bad\xff.tmp",
                                   g0 + "folder/deep.old", g0 + "esc\\x1B[2Jcr\\x0D.tmp",
                                   "Search masks\tFile\t1572864\t" + drive + "/big.tmp"}),
            std::set<std::string>(lines.begin(), lines.begin() + 7));
  EXPECT_EQ("Trash\tFile\t3\t" + drive + "/.Trash-1000/files/thrown away", lines[7]);
  EXPECT_EQ("Found: 8 entries, 1.5 MB", lines[8]);
  EXPECT_EQ("", run.err);
}

TEST(PreviewCommand, JsonKeepsEveryByteOfAPath) {
  const std::string drive = UserDrive("preview-json", {});
  WriteFile(drive + "/q\"uote\\\xff\xc3\xa9\x01.tmp", "12");
  SetOwner(drive + "/q\"uote\\\xff\xc3\xa9\x01.tmp", kOrdinaryUid);
  const CliResult run = RunSweeplineCli({"--json", "--drive", drive, "preview"});
  ASSERT_EQ(0, run.exitCode) << run.err;
  EXPECT_EQ("{\"records\": [\n  {\"path\": \"" + drive +
                "/q\\\"uote\\\\\\udcff\xc3\xa9\\u0001.tmp\", \"kind\": 0, \"group\": 0, "
                "\"groupText\": \"Search masks\", \"size\": 2, \"ticked\": true, "
                "\"deleted\": false}\n], \"count\": 1, \"totalSize\": 2}\n",
            run.out);
}

// Names with the bytes at the edges of what each output escapes: every line and every JSON
// path comes out as the table says.
TEST(PreviewCommand, EscapesEachByteAsTheOutputWantsIt) {
  const struct {
    const char* name;
    const char* text;  // in the text line
    const char* json;  // between the JSON string's quotes
  } cases[] = {
      {"us\x1f.tmp", "us\\x1F.tmp", "us\\u001f.tmp"},
      {"sp ace~.tmp", "sp ace~.tmp", "sp ace~.tmp"},
      {"del\x7f.tmp", "del\\x7F.tmp", "del\x7f.tmp"},
      {"bs\bff\f.tmp", "bs\\x08ff\\x0C.tmp", "bs\\bff\\f.tmp"},
      {"q\"uote.tmp", "q\"uote.tmp", "q\\\"uote.tmp"},
      {"lone\x80.tmp", "lone\x80.tmp", "lone\\udc80.tmp"},
      {"cut\xc3.tmp", "cut\xc3.tmp", "cut\\udcc3.tmp"},
      {"euro\xe2\x82\xac.tmp", "euro\xe2\x82\xac.tmp", "euro\xe2\x82\xac.tmp"},
      {"surrogate\xed\xa0\x80.tmp", "surrogate\xed\xa0\x80.tmp",
       "surrogate\\udced\\udca0\\udc80.tmp"},
  };
  std::vector<std::string> names;
  for (const auto& c : cases) names.push_back(c.name);
  const std::string drive = UserDrive("preview-escapes", names);
  const CliResult text = RunSweeplineCli({"--drive", drive, "preview"});
  const CliResult json = RunSweeplineCli({"--json", "--drive", drive, "preview"});
  ASSERT_EQ(0, text.exitCode) << text.err;
  ASSERT_EQ(0, json.exitCode) << json.err;
  const std::vector<std::string> lines = LinesOf(text.out);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = "Search masks\tFile\t0\t" + drive + "/" + c.text;
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << text.out;
    EXPECT_NE(std::string::npos, json.out.find("{\"path\": \"" + drive + "/" + c.json + "\", "))
        << json.out;
  }
  EXPECT_EQ(names.size() + 1, lines.size());
}

TEST(CliHelp, HelpAndVersionAnswerAndExitZero) {
  for (const char* asked : {"--help", "-h", "help"}) {
    SCOPED_TRACE(asked);
    const CliResult help = RunSweeplineCli({asked});
    EXPECT_EQ(0, help.exitCode);
    EXPECT_EQ(0u, help.out.find("usage: sweepline-cli ")) << help.out;
    EXPECT_NE(std::string::npos, help.out.find("  clean ")) << help.out;
    EXPECT_EQ("", help.err);
  }
  const CliResult version = RunSweeplineCli({"--version"});
  EXPECT_EQ(0, version.exitCode) << version.err;
  EXPECT_EQ("sweepline-cli " SWEEPLINE_VERSION "\n", version.out);
}

// A drive whose server never answers holds a worker in the kernel (the drive's readiness check
// waits on it): Ctrl-C still ends the program within a second.
TEST(PreviewCommand, CtrlCEndsTheProgramEvenWhileTheSearchIsStuck) {
  const std::string drive = MakeFixtureDir("silent-drive");
  SilentFuseMount fuse(drive);
  ASSERT_TRUE(fuse.mounted());
  CliOnTerminal terminal({"--drive", drive, "preview"}, false);
  ASSERT_TRUE(terminal.WaitUntilCatchingInterrupt());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the worker is waiting now
  terminal.Interrupt();
  // Without the grace period the program would wait here as long as the mount does.
  const CliResult run = terminal.Finish();
  fuse.Abort();
  EXPECT_EQ(130, run.exitCode) << run.err;
}

// Records of one folder share its text: each line still carries its own folder, escaped,
// also where two folders' texts have the same length.
TEST(PreviewCommand, EachRecordCarriesItsOwnEscapedFolder) {
  const std::string drive =
      UserDrive("preview-folders",
                {"t\tab/a.tmp", "t\tab/b.tmp", "t\nab/a.tmp", "t\xffz/\xc3\xa9.tmp", "a.tmp"});
  const CliResult text = RunSweeplineCli({"--drive", drive, "preview"});
  ASSERT_EQ(0, text.exitCode) << text.err;
  const std::vector<std::string> lines = LinesOf(text.out);
  ASSERT_EQ(6u, lines.size()) << text.out;
  const std::string g0 = "Search masks\tFile\t0\t" + drive + "/";
  EXPECT_EQ((std::set<std::string>{g0 + "t\\tab/a.tmp", g0 + "t\\tab/b.tmp", g0 + "t\\nab/a.tmp",
                                   g0 + "t\xffz/\xc3\xa9.tmp", g0 + "a.tmp"}),
            std::set<std::string>(lines.begin(), lines.end() - 1));

  const CliResult json = RunSweeplineCli({"--json", "--drive", drive, "preview"});
  ASSERT_EQ(0, json.exitCode) << json.err;
  for (const char* path : {"/t\\tab/a.tmp\"", "/t\\tab/b.tmp\"", "/t\\nab/a.tmp\"",
                           "/t\\udcffz/\xc3\xa9.tmp\"", "/a.tmp\""})
    EXPECT_NE(std::string::npos, json.out.find("{\"path\": \"" + drive + path)) << path;
}

// Output far larger than the program's output buffer comes out whole, in order, as text and
// as JSON.
TEST(PreviewCommand, OutputLargerThanTheBufferComesOutWhole) {
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i)
    names.push_back(std::string(150, static_cast<char>('a' + i % 26)) + std::to_string(i) + ".tmp");
  const std::string drive = UserDrive("preview-long", names);
  std::set<std::string> lines, objects;
  for (const std::string& name : names) {
    lines.insert("Search masks\tFile\t0\t" + drive + "/" + name);
    objects.insert("  {\"path\": \"" + drive + "/" + name +
                   "\", \"kind\": 0, \"group\": 0, \"groupText\": \"Search masks\", "
                   "\"size\": 0, \"ticked\": true, \"deleted\": false}");
  }

  const CliResult text = RunSweeplineCli({"--drive", drive, "preview"});
  ASSERT_EQ(0, text.exitCode) << text.err;
  ASSERT_GT(text.out.size(), 2u * 256 * 1024);
  std::vector<std::string> got = LinesOf(text.out);
  ASSERT_EQ(names.size() + 1, got.size());
  EXPECT_EQ("Found: 3000 entries, 0 MB", got.back());
  got.pop_back();
  EXPECT_EQ(lines, std::set<std::string>(got.begin(), got.end()));

  const CliResult json = RunSweeplineCli({"--json", "--drive", drive, "preview"});
  ASSERT_EQ(0, json.exitCode) << json.err;
  const std::string head = "{\"records\": [\n";
  const std::string tail = "\n], \"count\": 3000, \"totalSize\": 0}\n";
  ASSERT_EQ(0u, json.out.rfind(head, 0));
  ASSERT_EQ(json.out.size() - tail.size(), json.out.find(tail));
  got = LinesOf(json.out.substr(head.size(), json.out.size() - head.size() - tail.size()));
  for (size_t i = 0; i + 1 < got.size(); ++i) {
    ASSERT_EQ(',', got[i].back());
    got[i].pop_back();
  }
  EXPECT_EQ(objects, std::set<std::string>(got.begin(), got.end()));
}

// A drive served by a program that never answers, ticked by itself, is asked whether it is
// ready, like a network drive, and skipped when it does not answer.
TEST(PreviewCommand, ADeadUserSpaceDriveTickedByItselfIsSkipped) {
  const std::string drive = MakeFixtureDir("dead-fuse-drive");
  SilentFuseMount fuse(drive);
  ASSERT_TRUE(fuse.mounted());
  auto run = std::async(std::launch::async,
                        [&] { return RunSweeplineCli({"--drive", drive, "preview"}); });
  if (run.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    fuse.Abort();  // frees the program, so the test ends
    run.wait();
    FAIL() << "the search waited on the drive";
  }
  const CliResult result = run.get();
  fuse.Abort();
  EXPECT_EQ(0, result.exitCode) << result.err;
  EXPECT_EQ("Found: 0 entries, 0 MB\n", result.out);
}

TEST(PreviewCommand, JsonOfNothingFound) {
  const std::string drive = UserDrive("preview-empty", {"keep.txt"});
  const CliResult run = RunSweeplineCli({"--json", "--drive", drive, "preview"});
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ("{\"records\": [], \"count\": 0, \"totalSize\": 0}\n", run.out);
}

// A folder the user may not read is not searched: the output says how many there were.
TEST(PreviewCommand, CountsTheFoldersItCouldNotSearch) {
  const std::string drive = UserDrive("preview-closed", {"mine.tmp", "closed/hidden.tmp"});
  SetOwner(drive + "/closed", 0);
  chmod((drive + "/closed").c_str(), 0700);
  const std::string outputs = RunCliAsUser(kOrdinaryUid, [&] {
    const CliResult text = RunSweeplineCli({"--drive", drive, "preview"});
    const CliResult json = RunSweeplineCli({"--json", "--drive", drive, "preview"});
    return std::to_string(text.exitCode) + " " + std::to_string(json.exitCode) + "\n" +
           text.out + json.out;
  });
  const std::string g0 = "Search masks\tFile\t0\t" + drive + "/";
  EXPECT_EQ(0u, outputs.find("0 0\n" + g0 + "mine.tmp\nFound: 1 entry, 0 MB\n"
                             "Not searched: 1 folder\n  " + drive + "/closed\n{")) << outputs;
  EXPECT_NE(std::string::npos,
            outputs.find(", \"notSearched\": {\"count\": 1, \"folders\": [\"" + drive +
                         "/closed\"]}}\n"))
      << outputs;
}

// A ticked drive whose root cannot be read is not searched either (it must not look clean),
// and of many such folders the text names the first twenty; JSON names every one.
TEST(PreviewCommand, NamesTheFoldersItCouldNotSearch) {
  std::vector<std::string> closed;
  for (int i = 0; i < 22; ++i) closed.push_back("closed-" + std::to_string(i) + "/x.tmp");
  const std::string drive = UserDrive("preview-many-closed", closed);
  std::set<std::string> expected;
  for (int i = 0; i < 22; ++i) {
    const std::string folder = drive + "/closed-" + std::to_string(i);
    SetOwner(folder, 0);
    chmod(folder.c_str(), 0700);
    expected.insert(folder);
  }
  const std::string shut = UserDrive("preview-shut", {"y.tmp"});
  SetOwner(shut, 0);
  chmod(shut.c_str(), 0700);
  expected.insert(shut);
  const std::string outputs = RunCliAsUser(kOrdinaryUid, [&] {
    const CliResult text = RunSweeplineCli({"--drive", drive, "--drive", shut, "preview"});
    const CliResult json =
        RunSweeplineCli({"--json", "--drive", drive, "--drive", shut, "preview"});
    return std::to_string(text.exitCode) + " " + std::to_string(json.exitCode) + "\n" +
           text.out + json.out;
  });
  const std::vector<std::string> lines = LinesOf(outputs);
  ASSERT_EQ(25u, lines.size()) << outputs;
  EXPECT_EQ("0 0", lines[0]);
  EXPECT_EQ("Found: 0 entries, 0 MB", lines[1]);
  EXPECT_EQ("Not searched: 23 folders", lines[2]);
  std::set<std::string> listed;
  for (size_t i = 3; i < 23; ++i) {
    ASSERT_EQ(0u, lines[i].find("  ")) << lines[i];
    listed.insert(lines[i].substr(2));
  }
  EXPECT_EQ(20u, listed.size());
  for (const std::string& folder : listed) EXPECT_EQ(1u, expected.count(folder)) << folder;
  EXPECT_EQ("  and 3 more", lines[23]);
  EXPECT_NE(std::string::npos, lines[24].find("\"notSearched\": {\"count\": 23, \"folders\": ["))
      << lines[24];
  for (const std::string& folder : expected)
    EXPECT_NE(std::string::npos, lines[24].find("\"" + folder + "\"")) << folder;
}

// A drive the configuration ticks that is gone since (unplugged, unmounted) was not searched.
TEST(PreviewCommand, ATickedDriveThatIsGoneIsNotSearched) {
  const std::string gone = UserDrive("preview-gone", {"a.tmp"});
  const std::string here = UserDrive("preview-here", {"b.tmp"});
  const std::string config = MakeFixtureDir("gone-config") + "/system.dat";
  ASSERT_EQ(0, RunSweeplineCli({"--config", config, "--drive", gone, "--drive", here, "config",
                                "--save"}).exitCode);
  Unmount(gone);
  const CliResult run = RunSweeplineCli({"--config", config, "preview"});
  EXPECT_EQ(0, run.exitCode) << run.err;
  EXPECT_EQ("Search masks\tFile\t0\t" + here + "/b.tmp\nFound: 1 entry, 0 MB\n"
            "Not searched: 1 folder\n  " + gone + "\n",
            run.out);
}

TEST(PreviewCommand, RefusesWhatItCannotDo) {
  const std::string drive = UserDrive("preview-usage", {});
  struct Row {
    const char* name;
    std::vector<std::string> args;
  };
  const Row rows[] = {
      {"an argument", {"--drive", drive, "preview", "extra"}},
      {"not a drive", {"--drive", drive + "/not-a-drive", "preview"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CliResult run = RunSweeplineCli(row.args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE("", run.err);
  }
}

TEST(PreviewCommand, AnInvalidConfiguredMaskEndsWithItsError) {
  const std::string drive = UserDrive("preview-bad-mask", {"a.tmp"});
  const std::string config = MakeFixtureDir("bad-mask-config") + "/system.dat";
  WriteFile(config,
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ORX Version=\"1.0.0\">\r\n"
            "  <FileSearchMasks>\r\n    <FileMask>*.tmp</FileMask>\r\n"
            "    <FileMask>[abc</FileMask>\r\n  </FileSearchMasks>\r\n</ORX>\r\n");
  const CliResult run = RunSweeplineCli({"--config", config, "--drive", drive, "preview"});
  EXPECT_EQ(2, run.exitCode);
  EXPECT_EQ("", run.out);
  EXPECT_EQ("'[abc' is an invalid mask at (5)\n", run.err);
}

TEST(PreviewCommand, ShowsProgressOnlyOnATerminal) {
  const std::string drive = UserDrive("preview-progress", {"folder/a.tmp"});
  const CliResult piped = RunSweeplineCli({"--progress", "--drive", drive, "preview"});
  EXPECT_EQ(0, piped.exitCode);
  EXPECT_EQ("", piped.err);

  CliOnTerminal terminal({"--progress", "--drive", drive, "preview"}, false);
  const CliResult shown = terminal.Finish();
  EXPECT_EQ(0, shown.exitCode);
  EXPECT_NE(std::string::npos, shown.err.find("\r" + drive + "/folder\x1b[K")) << shown.err;
  const std::string cleared = "\r\x1b[K";
  ASSERT_GE(shown.err.size(), cleared.size());
  EXPECT_EQ(cleared, shown.err.substr(shown.err.size() - cleared.size()));
  EXPECT_EQ(2u, LinesOf(shown.out).size());
}

TEST(PreviewCommand, CtrlCStopsTheSearchAndListsWhatItFound) {
  std::vector<std::string> files;
  for (int i = 0; i < 50; ++i) files.push_back("folder" + std::to_string(i) + "/junk.tmp");
  const std::string drive = UserDrive("preview-interrupt", files);
  // The first folder's path waits on the stopped terminal, so the search waits with it.
  CliOnTerminal terminal({"--progress", "--json", "--drive", drive, "preview"}, true);
  ASSERT_TRUE(terminal.WaitUntilCatchingInterrupt());
  terminal.Interrupt();
  terminal.ResumeOutput();
  const CliResult run = terminal.Finish();
  EXPECT_EQ(130, run.exitCode);
  const size_t count = run.out.find("\"count\": ");
  ASSERT_NE(std::string::npos, count) << run.out;
  EXPECT_LT(std::stoi(run.out.substr(count + 9)), 50) << run.out;
  EXPECT_EQ("}\n", run.out.substr(run.out.size() - 2));
}

}  // namespace
