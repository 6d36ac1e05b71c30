// The walk that reads folders ahead of itself, under wine, on the tree that read_ahead_test.py
// lays out on the fixture drive E: before this program runs: thousands of folders with
// read-only, hidden and system files, links to folders and files inside and outside the
// tree, a folder the directory exceptions name, names beyond the code page, paths beyond 260
// characters and files of many ages. Wine gives no sign that a thread waited for the disk,
// so the threads are started with the walk.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/search_run.h"

namespace {

using namespace sweepline::test;

const char kDrive[] = "E:\\";

// A crash ends the program at once, where wine would wait for its debugger.
const LPTOP_LEVEL_EXCEPTION_FILTER kCrashFilter =
    SetUnhandledExceptionFilter([](EXCEPTION_POINTERS* crash) -> LONG {
      std::fprintf(stderr, "crashed: exception %#lx\n", crash->ExceptionRecord->ExceptionCode);
      std::fflush(stderr);
      ExitProcess(3);
    });

// Links the tree holds to what lies outside the drive. Wine opens the target of such a host
// link even when told not to follow it, so that looked up alone it lies on another volume,
// while its folder's listing puts it on the folder's (as Windows puts a link).
bool LeavesTheDrive(std::string_view name) { return name == "out.tmp" || name == "to-outside.tmp"; }

// One line per record with what the search saw of it, and the folders not searched.
std::string Outcome(const SearchOutcome& outcome) {
  std::string text;
  const std::vector<std::string> lines = Describe(outcome.records, "");
  for (size_t i = 0; i < lines.size(); ++i) {
    const TQKRecordFile& record = outcome.records[i];
    text += lines[i] + " size " + std::to_string(record.Size) + " id " +
            std::to_string(record.FileId);
    if (!LeavesTheDrive(record.Name()))
      text += " in " + std::to_string(record.FolderId) + " on " + std::to_string(record.Volume);
    text += "\n";
  }
  return text + std::to_string(lines.size()) + " records, " +
         std::to_string(outcome.notSearched) + " not searched\n";
}

// The first line of `b` that differs from the same line of `a`, with its number and that
// line of `a`; "" when `b` is `a`.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t start = 0;
  for (size_t line = 1;; ++line) {
    const size_t endA = a.find('\n', start);
    const size_t endB = b.find('\n', start);
    if (a.compare(start, endA - start, b, start, endB - start) != 0) {
      return "line " + std::to_string(line) + ": " + b.substr(start, endB - start) +
             "\ninstead of: " + a.substr(start, endA - start);
    }
    if (endA == std::string::npos) return "";
    start = endA + 1;
  }
}

// The masks sweep over E: alone, with the masks `masks`.
SearchOutcome SweepDrive(const TStringList& masks, const MessageHook& hook = nullptr) {
  auto config = QuietConfig(masks, {"skipme"});
  config->Settings.AdditionalOptions.FileSearchMasks = 1;
  AddDrive(*config, kDrive);
  return RunSearch(*config, hook);
}

// The threads of this process.
size_t CountThreads() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry;
  entry.dwSize = sizeof entry;
  size_t count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

TEST(ReadAhead, KeepsEveryRecordAndItsOrder) {
  struct Way {
    size_t threads;
    bool atOnce;
  };
  // Every entry looked up ("*"), and only some, as a search's masks do.
  for (const TStringList& masks : {TStringList{"*"}, TStringList{"*.tmp", "*.bak"}}) {
    SCOPED_TRACE(masks.front());
    std::vector<std::string> outcomes;
    for (const Way way : {Way{0, false}, Way{1, true}, Way{8, true}}) {
      ReadAheadAs ahead(way.threads, way.atOnce);
      outcomes.push_back(Outcome(SweepDrive(masks)));
    }
    ASSERT_GT(outcomes[0].size(), 100000u);
    // What the tree holds to be found, and what never is: the target of a link, what lies
    // in an excepted folder, read-only and system files.
    for (const char* found : {"\\日本語\\x.tmp", "\\deep.tmp", "\\to-outside.tmp ",
                              "\\.hidden.tmp", "\\marked-hidden.tmp"})
      EXPECT_NE(std::string::npos, outcomes[0].find(found)) << found;
    for (const char* never : {"\\outside.tmp", "skipme", "readonly", "system"})
      EXPECT_EQ(std::string::npos, outcomes[0].find(never)) << never;
    for (size_t i = 1; i < outcomes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ("", FirstDifference(outcomes[0], outcomes[i]));
    }
  }
}

// A walk cancelled halfway while threads read ahead of it stops after the folder in hand,
// and no thread of it stays behind.
TEST(ReadAhead, ACancelledWalkLeavesNoThread) {
  ReadAheadAs ahead(8, true);
  SweepDrive({"*.tmp"});  // whatever threads wine itself starts on a first search
  for (const int stopAt : {1, 300, 2000}) {
    SCOPED_TRACE(stopAt);
    const size_t threads = CountThreads();
    int entered = 0;
    SweepDrive({"*.tmp"}, [&](TQKThreadFind& thread, int message, const std::string&) {
      if (message == WM_CURRENT_PATH && ++entered == stopAt) thread.Terminate();
    });
    EXPECT_LE(entered, stopAt + 10);
    EXPECT_EQ(threads, CountThreads());
  }
}

}  // namespace
