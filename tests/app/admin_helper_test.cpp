// sweepline-helper, run as the built program: it serves only a caller that pkexec started for
// an ordinary user, with its standard input no terminal; it searches the ticked drives of the
// mount table as root; it deletes exactly the records named by number and refuses every line
// that is not a well-formed command, acting on nothing after it.
#include <fcntl.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "front/admin_protocol.h"
#include "platform/child_process.h"
#include "support/config_cli_run.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

// The user the helper works for, known to the account database of the test's namespace, and
// another ordinary user whose files only root may delete.
constexpr uid_t kCaller = 4242;
constexpr uid_t kOtherUser = 4243;

std::string HelperProgram() {
  const char* binDir = std::getenv("SWEEPLINE_BIN_DIR");
  return std::string(binDir ? binDir : "bin") + "/sweepline-helper";
}

// Adds the caller's account to the account database, in this namespace only.
void AddCallerAccount() {
  static bool added = false;
  if (added) return;
  const std::string passwd = MakeFixtureDir("etc") + "/passwd";
  WriteFile(passwd, ReadWholeText("/etc/passwd") + "sweepline-caller:x:" +
                        std::to_string(kCaller) + ":" + std::to_string(kCaller) +
                        "::/nonexistent:/usr/sbin/nologin\n");
  ASSERT_EQ(0, mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr));
  added = true;
}

// The settings of a search of the file masks "*.tmp" on `drive` alone.
std::string SearchLine(const std::string& drive) {
  return R"({"command":"search","settings":{"drives":[")" + drive +
         R"("],"fileSearchMasks":["*.tmp"],"fileExceptions":[],"directoryExceptions":[],)"
         R"("deleteMode":"remove","sweeps":{"FileSearchMasks":true,"TemporaryDirectory":false,)"
         R"("OldUpdateFiles":false,"SystemLog":false},"temporaryMinimumAge":24}})"
         "\n";
}

// The helper started as pkexec starts it (root, PKEXEC_UID the caller's), or with
// `pkexecUid` as PKEXEC_UID (null: unset).
class Helper {
 public:
  explicit Helper(const char* pkexecUid = "4242") {
    AddCallerAccount();
    if (pkexecUid)
      setenv("PKEXEC_UID", pkexecUid, 1);
    else
      unsetenv("PKEXEC_UID");
    std::string problem;
    child_ = ChildProcess::Start({HelperProgram()}, problem);
    unsetenv("PKEXEC_UID");
    EXPECT_TRUE(child_) << problem;
  }

  bool Send(const std::string& text) { return child_->Write(text); }
  // The next event; an Error event with the message "(end)" when the output has ended.
  AdminEvent Next() {
    std::string line;
    if (child_->ReadLine(line, kAdminMaxLine) != ChildProcess::Read::Line) {
      AdminEvent end;
      end.message = "(end)";
      return end;
    }
    return ParseAdminEvent(line);
  }
  // Reads up to the end of the search: the record numbers by path.
  std::map<std::string, int> Search(const std::string& drive) {
    Send(SearchLine(drive));
    std::map<std::string, int> records;
    for (AdminEvent event = Next(); event.kind != AdminEvent::Searched; event = Next()) {
      if (event.kind == AdminEvent::Error) {
        ADD_FAILURE() << event.message;
        break;
      }
      if (event.kind == AdminEvent::Record) records[event.path] = event.number;
    }
    return records;
  }
  // Closes the input and returns the exit status.
  int Finish() {
    child_->CloseInput();
    return child_->Wait();
  }

 private:
  std::unique_ptr<ChildProcess> child_;
};

// A fixture drive with files of another user: two that match "*.tmp", one that does not.
std::string OtherUsersDrive(const std::string& hint) {
  const std::string drive = MakeFixtureDrive(hint);
  for (const char* name : {"a.tmp", "sub/b.tmp", "keep.txt"}) WriteFile(drive + "/" + name, "junk");
  SetOwnerOfTree(drive, kOtherUser);
  return drive;
}

TEST(AdminHelper, DeletesExactlyTheRecordsNamedByNumber) {
  const std::string drive = OtherUsersDrive("helper-delete");
  Helper helper;
  ASSERT_EQ(AdminEvent::Ready, helper.Next().kind);
  const std::map<std::string, int> records = helper.Search(drive);
  ASSERT_EQ(2u, records.count(drive + "/a.tmp") + records.count(drive + "/sub/b.tmp"));
  EXPECT_EQ(0u, records.count(drive + "/keep.txt"));
  helper.Send(AdminDeleteLine({records.at(drive + "/a.tmp")}));
  const AdminEvent result = helper.Next();
  EXPECT_EQ(AdminEvent::Result, result.kind);
  EXPECT_EQ(records.at(drive + "/a.tmp"), result.number);
  EXPECT_TRUE(result.deleted);
  const AdminEvent done = helper.Next();
  EXPECT_EQ(AdminEvent::Deleted, done.kind);
  EXPECT_FALSE(done.cancelled);
  EXPECT_EQ(0, helper.Finish());
  EXPECT_FALSE(Exists(drive + "/a.tmp"));
  EXPECT_TRUE(Exists(drive + "/sub/b.tmp"));
  EXPECT_TRUE(Exists(drive + "/keep.txt"));
}

// The caller ends the session before it deletes: by going away or by "cancel", during the
// search (which then says it was cancelled, or ends first) or after it.
TEST(AdminHelper, EndsWithoutActingWhenItsCallerEndsTheSession) {
  const std::string drive = OtherUsersDrive("helper-gone");
  for (int i = 0; i < 200; ++i) WriteFile(drive + "/many/" + std::to_string(i) + "/c.tmp", "junk");
  const struct {
    const char* what;
    bool searchFirst;
    bool cancel;
  } cases[] = {
      {"gone during the search", false, false},
      {"cancel during the search", false, true},
      {"gone after the search", true, false},
      {"cancel after the search", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Helper helper;
    ASSERT_EQ(AdminEvent::Ready, helper.Next().kind);
    if (c.searchFirst)
      helper.Search(drive);
    else
      helper.Send(SearchLine(drive));
    if (c.cancel) helper.Send(AdminCancelLine());
    EXPECT_EQ(0, helper.Finish());
    EXPECT_TRUE(Exists(drive + "/a.tmp"));
    EXPECT_TRUE(Exists(drive + "/sub/b.tmp"));
    EXPECT_TRUE(Exists(drive + "/many/0/c.tmp"));
  }
}

// Lines a hostile caller sends after a search: each gets an error line and ends the session
// with nothing deleted.
TEST(AdminHelper, RefusesHostileLinesAndDeletesNothing) {
  const std::string drive = OtherUsersDrive("helper-hostile");
  const std::string path = drive + "/a.tmp";
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"a forged record number", R"({"command":"delete","records":[99]})"},
      {"a negative record number", R"({"command":"delete","records":[-1]})"},
      {"a record number as text", R"({"command":"delete","records":["0"]})"},
      {"a record named twice", R"({"command":"delete","records":[0,0]})"},
      {"a path for a record", R"({"command":"delete","records":[")" + path + R"("]})"},
      {"a path beside the records", R"({"command":"delete","records":[],"path":")" + path + R"("})"},
      {"an unknown command", R"({"command":"remove","path":")" + path + R"("})"},
      {"no command", R"({"records":[0]})"},
      {"a second search", SearchLine(drive).substr(0, SearchLine(drive).size() - 1)},
      {"no JSON", "delete 0"},
      {"a cut-off object", R"({"command":"delete","records":[0])"},
      {"an oversized line", R"({"command":"delete","records":[0],"x":")" +
                                std::string(kAdminMaxLine, 'x') + R"("})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Helper helper;
    ASSERT_EQ(AdminEvent::Ready, helper.Next().kind);
    ASSERT_EQ(2u, helper.Search(drive).size());
    helper.Send(c.line + "\n");
    const AdminEvent answer = helper.Next();
    EXPECT_EQ(AdminEvent::Error, answer.kind);
    EXPECT_NE("(end)", answer.message);
    // A deletion that follows is not taken any more.
    helper.Send(AdminDeleteLine({0, 1}));
    EXPECT_EQ("(end)", helper.Next().message);
    EXPECT_EQ(2, helper.Finish());
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(Exists(drive + "/sub/b.tmp"));
  }
}

// Settings the helper refuses before it searches: drives that are not drives of the mount
// table, and anything that is not the document it knows.
TEST(AdminHelper, RefusesSettingsItCannotTrust) {
  const std::string drive = OtherUsersDrive("helper-settings");
  const std::string link = MakeFixtureDir("helper-link") + "/drive";
  MakeSymlink(drive, link);
  const std::string folder = MakeFixtureDir("helper-folder");
  const std::string good = SearchLine(drive);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string line = good;
    line.replace(line.find(from), from.size(), to);
    return line;
  };
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"a link to a drive", SearchLine(link)},
      {"a folder that is no drive", SearchLine(folder)},
      {"a drive named twice", replaced("\"drives\":[\"" + drive + "\"]",
                                       "\"drives\":[\"" + drive + "\",\"" + drive + "\"]")},
      {"an unknown setting", replaced("\"deleteMode\"", "\"homeFolder\":\"/root\",\"deleteMode\"")},
      {"an unknown sweep", replaced("\"SystemLog\":false", "\"SystemLog\":false,\"Firefox\":true")},
      {"a missing setting", replaced("\"temporaryMinimumAge\":24", "\"x\":1")},
      {"an unknown delete method", replaced("\"remove\"", "\"unlink\"")},
      {"a flag as a number", replaced("\"SystemLog\":false", "\"SystemLog\":0")},
      {"an invalid mask", replaced("\"*.tmp\"", "\"[abc\"")},
      {"a negative age", replaced("\"temporaryMinimumAge\":24", "\"temporaryMinimumAge\":-1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Helper helper;
    ASSERT_EQ(AdminEvent::Ready, helper.Next().kind);
    helper.Send(c.line);
    const AdminEvent answer = helper.Next();
    EXPECT_EQ(AdminEvent::Error, answer.kind) << answer.path;
    EXPECT_EQ("(end)", helper.Next().message);
    EXPECT_EQ(2, helper.Finish());
  }
}

// Who may start the helper: only pkexec, for an ordinary user of this machine. Each refused
// caller is sent a search and a deletion all the same: nothing is deleted.
TEST(AdminHelper, RefusesCallersThatPkexecDidNotStartForAnOrdinaryUser) {
  const std::string drive = OtherUsersDrive("helper-callers");
  const struct {
    const char* what;
    const char* pkexecUid;
  } cases[] = {
      {"no PKEXEC_UID", nullptr},         {"root", "0"},
      {"a system account", "2"},          {"no account", "54321"},
      {"not a number", "4242x"},          {"a leading zero", "04242"},
      {"a sign", "+4242"},                {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Helper helper(c.pkexecUid);
    helper.Send(SearchLine(drive) + AdminDeleteLine({0, 1}));
    EXPECT_EQ(AdminEvent::Error, helper.Next().kind);
    EXPECT_EQ("(end)", helper.Next().message);
    EXPECT_EQ(1, helper.Finish());
    EXPECT_TRUE(Exists(drive + "/a.tmp"));
  }
}

TEST(AdminHelper, RefusesAnOrdinaryUserWhoStartsItDirectly) {
  AddCallerAccount();
  const std::string drive = OtherUsersDrive("helper-direct");
  const std::string answer = RunAsUser(kCaller, [&] {
    // Wholly the user, as a login shell is.
    if (seteuid(0) != 0 || setresgid(kCaller, kCaller, kCaller) != 0 ||
        setresuid(kCaller, kCaller, kCaller) != 0)
      return std::string("cannot become the user");
    setenv("PKEXEC_UID", std::to_string(kCaller).c_str(), 1);
    std::string problem;
    std::unique_ptr<ChildProcess> child = ChildProcess::Start({HelperProgram()}, problem);
    if (!child) return problem;
    child->Write(SearchLine(drive) + AdminDeleteLine({0, 1}));
    std::string line;
    child->ReadLine(line, kAdminMaxLine);
    child->CloseInput();
    return line + " status " + std::to_string(child->Wait());
  });
  EXPECT_NE(std::string::npos, answer.find("not running as root")) << answer;
  EXPECT_NE(std::string::npos, answer.find("status 1")) << answer;
  EXPECT_TRUE(Exists(drive + "/a.tmp"));
}

TEST(AdminHelper, RefusesAStandardInputThatIsATerminal) {
  AddCallerAccount();
  const std::string drive = OtherUsersDrive("helper-terminal");
  int master = -1, slave = -1;
  ASSERT_EQ(0, openpty(&master, &slave, nullptr, nullptr, nullptr));
  const std::string out = MakeFixtureDir("helper-terminal-out") + "/out";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(slave, STDIN_FILENO);
    const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    setenv("PKEXEC_UID", std::to_string(kCaller).c_str(), 1);
    execl(HelperProgram().c_str(), HelperProgram().c_str(), nullptr);
    _exit(127);
  }
  const std::string typed = SearchLine(drive) + AdminDeleteLine({0, 1});
  ASSERT_EQ(static_cast<ssize_t>(typed.size()), write(master, typed.data(), typed.size()));
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  close(master);
  close(slave);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(std::string::npos, ReadWholeText(out).find("terminal")) << ReadWholeText(out);
  EXPECT_TRUE(Exists(drive + "/a.tmp"));
}

}  // namespace
