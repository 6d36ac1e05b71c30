// One instance per user: the lock decides which start runs, the socket carries the
// activation message, and a second start raises the running window.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/search_run.h"
#include "ui/qk_frm_main.h"
#include "ui/single_instance.h"
#include "ui/startup.h"
#include "ui/ui_fixture.h"

namespace {

using sweepline::test::MakeFixtureDir;
using sweepline::test::WaitUntil;

QString FreshBase() {
  return QString::fromStdString(MakeFixtureDir("instance")) + QStringLiteral("/guard");
}

// Leaves a socket file behind as a process that died while listening would.
void MakeStaleSocket(const QString& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = path.toLocal8Bit();
  ASSERT_LT(static_cast<size_t>(bytes.size()), sizeof address.sun_path);
  std::copy(bytes.begin(), bytes.end(), address.sun_path);
  ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
  close(fd);
}

TEST(SingleInstance, OnlyTheFirstHoldsTheLockUntilItEnds) {
  const QString base = FreshBase();
  {
    TQKSingleInstance first(base);
    TQKSingleInstance second(base);
    EXPECT_TRUE(first.IsFirst());
    EXPECT_FALSE(second.IsFirst());
  }
  TQKSingleInstance next(base);
  EXPECT_TRUE(next.IsFirst());
}

TEST(SingleInstance, SecondStartDeliversTheActivationMessage) {
  const QString base = FreshBase();
  MakeStaleSocket(base + QStringLiteral(".sock"));
  TQKSingleInstance first(base);
  ASSERT_TRUE(first.Listen());
  int activations = 0;
  QObject::connect(&first, &TQKSingleInstance::Activated, [&] { ++activations; });
  TQKSingleInstance second(base);
  ASSERT_FALSE(second.IsFirst());
  EXPECT_TRUE(second.ActivateRunning());
  EXPECT_TRUE(WaitUntil([&] { return activations == 1; }));
}

TEST(SingleInstance, DefaultPlaceIsTheUsersRuntimeFolder) {
  EXPECT_EQ(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) +
                QStringLiteral("/{a725eff8-4ef2-7d87-f8fe-8e413eef743c}"),
            DefaultInstanceBase());
}

// The environment of a plain sudo: no runtime folder from the desktop, and a temporary folder
// of the fixture's.
class WithoutRuntimeFolder : public testing::Test {
 protected:
  WithoutRuntimeFolder() : runtime_(qgetenv("XDG_RUNTIME_DIR")) {
    qunsetenv("XDG_RUNTIME_DIR");
  }
  ~WithoutRuntimeFolder() override { qputenv("XDG_RUNTIME_DIR", runtime_); }
  std::string OwnFolder() const {
    return home_.Tmp() + "/sweepline-" + std::to_string(getuid());
  }
  sweepline::test::FixtureHome home_;  // TMPDIR in the fixture

 private:
  QByteArray runtime_;
};

TEST_F(WithoutRuntimeFolder, InstanceFilesLieInAPrivateFolderOfTheUser) {
  const QString base = DefaultInstanceBase();
  EXPECT_EQ(QString::fromStdString(OwnFolder()) +
                QStringLiteral("/{a725eff8-4ef2-7d87-f8fe-8e413eef743c}"),
            base);
  struct stat info {};
  ASSERT_EQ(0, lstat(OwnFolder().c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 0777);
}

// A folder of that name that others can enter (or that is not a folder) is not used: the
// program then runs without the guard rather than put its socket where others can reach it.
TEST_F(WithoutRuntimeFolder, FolderThatOthersCanEnterIsNotUsed) {
  ASSERT_EQ(0, mkdir(OwnFolder().c_str(), 0777));
  ASSERT_EQ(0, chmod(OwnFolder().c_str(), 0777));
  EXPECT_EQ(QString(), DefaultInstanceBase());
  TQKSingleInstance instance(DefaultInstanceBase());
  EXPECT_TRUE(instance.IsFirst());
  EXPECT_FALSE(instance.Listen());
}

// Run as root under a plain sudo, the program cleans the temporary folder that holds its
// own lock and socket and Qt's runtime folder: the sweep leaves them, so a second start
// still finds the running instance.
TEST_F(WithoutRuntimeFolder, TemporaryFolderSweepKeepsTheProgramsOwnFiles) {
  using namespace sweepline::test;
  TQKSingleInstance running(DefaultInstanceBase());
  ASSERT_TRUE(running.IsFirst());
  ASSERT_TRUE(running.Listen());
  WriteFile(home_.Tmp() + "/runtime-root/qt-file", "");
  WriteFile(home_.Tmp() + "/leftover", "");
  auto config = QuietConfig();
  config->Settings.AdditionalOptions.TemporaryDirectory = 1;
  AddDrive(*config, home_.Drive());
  const SearchOutcome outcome = RunSearch(*config);
  EXPECT_EQ(std::vector<std::string>{"16 F leftover"},
            Describe(outcome.records, home_.Tmp()));
  TQKSingleInstance second(DefaultInstanceBase());
  EXPECT_FALSE(second.IsFirst());
}

// This test process is the running instance; a real second start of the program raises its
// minimised main window and ends without touching its configuration file.
TEST(SingleInstance, SecondProgramStartRaisesTheRunningWindow) {
  TQKSingleInstance running;
  ASSERT_TRUE(running.IsFirst());
  ASSERT_TRUE(running.Listen());
  auto config = sweepline::test::MakeUiConfig(MakeFixtureDir("drive"));
  std::unique_ptr<TFrmMain> window(CreateWindows(*config, false));
  QObject::connect(&running, &TQKSingleInstance::Activated, window.get(),
                   &TFrmMain::aeMainAppMessage);
  window->showMinimized();
  ASSERT_TRUE(WaitUntil([&] { return window->isMinimized(); }));

  const std::string secondConfig = MakeFixtureDir("second") + "/system.dat";
  QProcess second;
  second.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sweepline"),
               {QStringLiteral("/f"), QString::fromStdString(secondConfig)});
  ASSERT_TRUE(second.waitForStarted());
  ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }));
  EXPECT_EQ(QProcess::NormalExit, second.exitStatus());
  EXPECT_EQ(0, second.exitCode());
  EXPECT_TRUE(WaitUntil([&] { return !window->isMinimized(); }));
  EXPECT_FALSE(sweepline::test::Exists(secondConfig));
  FrmMain = nullptr;
}

}  // namespace
