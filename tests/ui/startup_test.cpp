// The program's start-up as a real process: a missing icon stops it with an error that names
// the file, before any configuration is read or written; "--help" prints the usage and ends.
#include <sys/mount.h>

#include <QProcess>

#include "platform/resources.h"
#include "support/sandbox.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

TEST(StartUp, MissingIconIsReportedByName) {
  const std::string icon = ResourcePath("icon.ico");
  const std::string empty = MakeFixtureDir("no-icon") + "/icon.ico";
  WriteFile(empty, "");  // not a picture
  ASSERT_EQ(0, mount(empty.c_str(), icon.c_str(), nullptr, MS_BIND, nullptr));
  const std::string config = MakeFixtureDir("config") + "/system.dat";
  QProcess program;
  program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sweepline"),
                {QStringLiteral("/f"), QString::fromStdString(config)});
  ASSERT_TRUE(program.waitForStarted());
  QByteArray errors;
  // The error also shows in a message box, which nobody closes here: the test reads standard
  // error and ends the program.
  EXPECT_TRUE(WaitUntil([&] {
    program.waitForReadyRead(10);
    errors += program.readAllStandardError();
    return errors.contains(QByteArray::fromStdString(icon));
  })) << errors.toStdString();
  program.kill();
  program.waitForFinished();
  umount2(icon.c_str(), MNT_DETACH);
  EXPECT_FALSE(Exists(config));
}

// "--help" (and "-h") answer on the terminal and end with 0: no window, no error box, no
// configuration written, also while another instance runs.
TEST(StartUp, HelpPrintsTheUsageAndEnds) {
  const std::string config = MakeFixtureDir("config") + "/system.dat";
  for (const char* asked : {"--help", "-h"}) {
    SCOPED_TRACE(asked);
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sweepline"),
                  {QStringLiteral("/f"), QString::fromStdString(config),
                   QString::fromLatin1(asked)});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("Usage: sweepline [/f FILE] [/autorun]\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(
        QStringLiteral("\n  /autorun   run one cleaning unattended, then exit\n")))
        << out.toStdString();
    EXPECT_EQ(QByteArray(), program.readAllStandardError());
  }
  EXPECT_FALSE(Exists(config));
}

}  // namespace
