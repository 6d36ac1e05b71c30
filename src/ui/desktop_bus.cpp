/*
 * Talks to desktop services over D-Bus. NotifyDesktop calls the freedesktop Notify method and
 * waits for the reply, while ShowLauncherProgress emits a LauncherEntry Update signal without
 * waiting. A notification is sent only when its service is registered or can be activated, so a
 * bus without a notification server returns false at once instead of waiting out the timeout.
 */
#include "ui/desktop_bus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace {

constexpr int kAnswerTimeoutMs = 2000;

// Whether `service` runs on the bus or the bus can start it.
bool IsOffered(const QDBusConnection& bus, const QString& service) {
  if (!bus.isConnected()) return false;
  QDBusConnectionInterface* daemon = bus.interface();
  if (daemon == nullptr) return false;
  if (daemon->isServiceRegistered(service)) return true;
  const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
  return activatable.isValid() && activatable.value().contains(service);
}

}  // namespace

bool NotifyDesktop(const QString& summary, const QString& body, const QDBusConnection& bus) {
  const QString service = QStringLiteral("org.freedesktop.Notifications");
  if (!IsOffered(bus, service)) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      service, QStringLiteral("/org/freedesktop/Notifications"), service,
      QStringLiteral("Notify"));
  // Notify's arguments in order are the app name, replaces-id 0 (a new notification), the icon,
  // summary, body, no actions, no hints, and -1 for the server's default expiry.
  call << QCoreApplication::applicationName() << 0u << QString::fromLatin1(kDesktopEntryId)
       << summary << body << QStringList() << QVariantMap() << -1;
  QDBusConnection connection(bus);
  // BlockWithGui keeps the event loop running while waiting; an error reply or a timeout gives
  // false.
  return connection.call(call, QDBus::BlockWithGui, kAnswerTimeoutMs).type() ==
         QDBusMessage::ReplyMessage;
}

void ShowLauncherProgress(int permille, const QDBusConnection& bus) {
  if (!bus.isConnected()) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      QStringLiteral("/org/sweepline/Sweepline/launcher"),
      QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
  QVariantMap properties;
  properties.insert(QStringLiteral("progress-visible"), permille >= 0);
  properties.insert(QStringLiteral("progress"), permille >= 0 ? permille / 1000.0 : 0.0);
  signal << QStringLiteral("application://%1.desktop").arg(QString::fromLatin1(kDesktopEntryId))
         << properties;
  QDBusConnection(bus).send(signal);
}
