// One instance per user: the lock decides which start runs, the socket carries the
// activation message, and a second start raises the running window.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "support/sandbox.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_single_instance.h"
#include "ui/qk_startup.h"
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
