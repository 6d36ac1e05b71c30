// The desktop's services on the session bus (Qt D-Bus): notifications and the progress on
// the program's launcher entry. Each takes the bus connection to use (the session bus in the
// program, a private bus in the tests) and does nothing when nobody on that bus offers the
// service. Window thread only.
#pragma once

#include <QDBusConnection>
#include <QString>

// The id of the program's desktop entry (its launcher), without ".desktop".
inline constexpr char kDesktopEntryId[] = "org.sweepline.Sweepline";

// Shows a desktop notification (org.freedesktop.Notifications) and waits up to two seconds
// for the notification server's answer, so a program that ends right after still gets its
// word out. False when no server took it.
bool NotifyDesktop(const QString& summary, const QString& body,
                   const QDBusConnection& bus = QDBusConnection::sessionBus());

// Shows `permille` thousandths of a progress bar on the program's launcher entry (the
// com.canonical.Unity.LauncherEntry signal that docks and task managers listen to); a
// negative value takes the bar away.
void ShowLauncherProgress(int permille,
                          const QDBusConnection& bus = QDBusConnection::sessionBus());
