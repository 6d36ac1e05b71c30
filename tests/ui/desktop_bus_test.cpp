// The desktop's services over a private session bus (a dbus-daemon of the test's own) with
// fake services on it: the notification of an unattended run, the launcher's progress, and
// the file manager for "Properties", with and without a file manager.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QThread>
#include <QVariantMap>
#include <thread>

#include "platform/desktop.h"
#include "support/sandbox.h"
#include "ui/desktop_bus.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// A notification server and a file manager that note what they were asked.
class FakeDesktop : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  // Each Notify call adds one entry, formed as app|summary|body, so a test can compare everything
  // the server received in a single list.
  QStringList notes;

 public slots:
  uint Notify(const QString& app, uint, const QString&, const QString& summary,
              const QString& body, const QStringList&, const QVariantMap&, int) {
    notes << app + QLatin1Char('|') + summary + QLatin1Char('|') + body;
    // The id goes back to the caller as the D-Bus reply, so a call that waits for an answer gets
    // one.
    return 1;
  }
};

class FakeFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  // Grows by every URI of each ShowItemProperties call, in the order the calls arrive.
  QStringList shown;

 public slots:
  void ShowItemProperties(const QStringList& uris, const QString&) { shown << uris; }
};

class LauncherWatcher : public QObject {
  Q_OBJECT

 public:
  QStringList updates;

 public slots:
  void Update(const QString& app, const QVariantMap& properties) {
    // One line per Update signal, as "app visible progress"; the expectations show visible as 1 or
    // 0 and progress as a fraction, such as 0.25.
    updates << QStringLiteral("%1 %2 %3")
                   .arg(app)
                   .arg(properties.value(QStringLiteral("progress-visible")).toBool())
                   .arg(properties.value(QStringLiteral("progress")).toDouble());
  }
};

class DesktopBus : public testing::Test {
 protected:
  void SetUp() override {
    // The socket goes in the test's own fixture directory, so the bus is reachable only through
    // this address and never through the user's session bus.
    const QString socket = QString::fromStdString(MakeFixtureDir("bus")) + QStringLiteral("/bus");
    address_ = QStringLiteral("unix:path=") + socket;
    // With --nofork the daemon stays the QProcess's own child, so the kill in TearDown stops the
    // daemon itself.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--address=") + address_});
    // This only shows that the process started, not that the socket accepts connections yet, which
    // is why Connect retries.
    ASSERT_TRUE(daemon_.waitForStarted());
  }
  void TearDown() override {
    // Named connections are dropped before the daemon goes, so none outlives the bus it used.
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished();
  }
  // A connection to the private bus, retried while the daemon is still starting.
  QDBusConnection Connect(const QString& name) {
    // The name is recorded before any attempt, so TearDown also releases a connection that never
    // succeeded.
    names_ << name;
    for (int attempt = 0; attempt < 200; ++attempt) {
      QDBusConnection connection = QDBusConnection::connectToBus(address_, name);
      if (connection.isConnected()) return connection;
      // connectToBus hands back an existing connection of the same name, so without this the next
      // attempt would return the failed one again.
      QDBusConnection::disconnectFromBus(name);
      QThread::msleep(25);
    }
    // After 200 tries 25 ms apart, about 5 s, the last try is returned whatever its state; callers
    // assert isConnected.
    return QDBusConnection::connectToBus(address_, name);
  }

  QString address_;
  QProcess daemon_;
  QStringList names_;
};

TEST_F(DesktopBus, NotificationReachesTheServerAndNobodyMeansFalse) {
  QDBusConnection program = Connect(QStringLiteral("program"));
  ASSERT_TRUE(program.isConnected());
  // No process owns the notification name yet, so the call is expected to report failure.
  EXPECT_FALSE(NotifyDesktop(QStringLiteral("Sweepline"), QStringLiteral("1.5 MB freed."),
                             program));

  QDBusConnection desktop = Connect(QStringLiteral("desktop"));
  FakeDesktop server;
  ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                     QDBusConnection::ExportAllSlots));
  // Exporting the object alone is not enough; claiming the well-known name is what lets the
  // program's call reach the server.
  ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.Notifications")));
  EXPECT_TRUE(NotifyDesktop(QStringLiteral("Sweepline"), QStringLiteral("1.5 MB freed."),
                            program));
  EXPECT_EQ(QStringList{QStringLiteral("Sweepline|Sweepline|1.5 MB freed.")}, server.notes);
}

TEST_F(DesktopBus, LauncherProgressIsSignalledForTheDesktopEntry) {
  QDBusConnection program = Connect(QStringLiteral("program"));
  QDBusConnection dock = Connect(QStringLiteral("dock"));
  LauncherWatcher watcher;
  // The empty service and path match any sender; only the interface and member filter the signal.
  ASSERT_TRUE(dock.connect(QString(), QString(),
                           QStringLiteral("com.canonical.Unity.LauncherEntry"),
                           QStringLiteral("Update"), &watcher, SLOT(Update(QString, QVariantMap))));
  ShowLauncherProgress(250, program);
  ShowLauncherProgress(-1, program);
  // The signals arrive through the event loop, so the test waits for both rather than reading the
  // list at once.
  ASSERT_TRUE(WaitUntil([&] { return watcher.updates.size() == 2; }));
  EXPECT_EQ(QStringList({QStringLiteral("application://org.sweepline.Sweepline.desktop 1 0.25"),
                         QStringLiteral("application://org.sweepline.Sweepline.desktop 0 0")}),
            watcher.updates);
}

// Properties of the platform's desktop services, on the session bus their environment names.
TEST_F(DesktopBus, PropertiesAskTheFileManagerOnlyWhereOneIsOffered) {
  // The first connection proves the daemon is listening before the environment points the platform
  // code at it.
  ASSERT_TRUE(Connect(QStringLiteral("program")).isConnected());  // the daemon is up
  setenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8().constData(), 1);
  EXPECT_FALSE(ShowItemProperties("/d/a b.tmp"));

  QDBusConnection desktop = Connect(QStringLiteral("desktop"));
  FakeFileManager manager;
  ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                     QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.FileManager1")));
  EXPECT_FALSE(ShowItemProperties("relative/a.tmp"));
  EXPECT_TRUE(ShowItemProperties("/d/a b.tmp"));
  EXPECT_TRUE(ShowItemProperties("/d/folder/"));
  // Only the two absolute paths reach the manager; the relative one never does. Calls arrive
  // asynchronously, hence the wait.
  ASSERT_TRUE(WaitUntil([&] { return manager.shown.size() == 2; }));
  // The space is percent-encoded, and the folder's trailing slash is gone.
  EXPECT_EQ(QStringList({QStringLiteral("file:///d/a%20b.tmp"),
                         QStringLiteral("file:///d/folder")}),
            manager.shown);
}

}  // namespace

#include "desktop_bus_test.moc"
