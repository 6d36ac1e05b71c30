/*
 * Shows an item's properties in the desktop's file manager over the D-Bus session bus, and opens
 * targets through a detached xdg-open. ShowItemProperties turns the path into a file URI and opens
 * a session-bus connection of its own. It asks the bus daemon whether the file manager service
 * runs or can be started, and only then sends the request without waiting for a reply. The
 * connection is closed and released on every path that opened it.
 */
#include <gio/gio.h>

#include "platform/desktop.h"
#include "platform/linux/linux_detached_spawn.h"
#include "platform/path_text.h"

namespace {

constexpr char kFileManager[] = "org.freedesktop.FileManager1";
constexpr int kAnswerTimeoutMs = 2000;

// A connection of its own to the session bus ($DBUS_SESSION_BUS_ADDRESS), or null.
GDBusConnection* ConnectSessionBus() {
  // Null when no session bus address can be found; the error is dropped.
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (address == nullptr) return nullptr;
  // A new connection rather than the shared one, so closing it at the end affects no other user of
  // the bus.
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  return bus;
}

// The bus daemon's answer to `method` with `arguments`, or null.
GVariant* AskBus(GDBusConnection* bus, const char* method, GVariant* arguments,
                 const char* answerType) {
  // Waits at most kAnswerTimeoutMs; a floating `arguments` variant is consumed by the call.
  return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", method, arguments,
                                     G_VARIANT_TYPE(answerType), G_DBUS_CALL_FLAGS_NONE,
                                     kAnswerTimeoutMs, nullptr, nullptr);
}

// Whether `service` runs on the bus or the bus can start it.
bool IsOffered(GDBusConnection* bus, const char* service) {
  gboolean running = FALSE;
  if (GVariant* answer = AskBus(bus, "NameHasOwner", g_variant_new("(s)", service), "(b)")) {
    g_variant_get(answer, "(b)", &running);
    g_variant_unref(answer);
  }
  // The list of startable names is fetched only when no owner is running.
  if (running) return true;
  bool startable = false;
  if (GVariant* answer = AskBus(bus, "ListActivatableNames", nullptr, "(as)")) {
    const gchar** names = nullptr;
    // "^a&s" borrows the strings from `answer`, so only the array is freed, and before the variant
    // is released.
    g_variant_get(answer, "(^a&s)", &names);
    for (size_t i = 0; names != nullptr && names[i] != nullptr; ++i)
      startable = startable || g_strcmp0(names[i], service) == 0;
    g_free(names);
    g_variant_unref(answer);
  }
  return startable;
}

// Asks the file manager on `bus` to show the properties of the item at `uri`, without waiting
// for its answer.
void AskFileManager(GDBusConnection* bus, const gchar* uri) {
  const gchar* uris[] = {uri, nullptr};
  // No callback and no timeout: no reply is awaited. The empty string fills the method's second,
  // string argument.
  g_dbus_connection_call(bus, kFileManager, "/org/freedesktop/FileManager1", kFileManager,
                         "ShowItemProperties", g_variant_new("(^ass)", uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  // Pushes the queued call out before the caller closes the connection, which would otherwise drop
  // it unsent.
  g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

}  // namespace

bool ShowItemProperties(const std::string& path) {
  // A relative path, or one GLib cannot turn into a URI, gives false before any bus work.
  gchar* uri = g_filename_to_uri(WithoutTrailingSeparator(path).c_str(), nullptr, nullptr);
  if (uri == nullptr) return false;
  GDBusConnection* bus = ConnectSessionBus();
  // The result reports only that the service was found and asked, not that it showed anything.
  const bool offered = bus != nullptr && IsOffered(bus, kFileManager);
  if (offered) AskFileManager(bus, uri);
  if (bus != nullptr) {
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
  }
  g_free(uri);
  return offered;
}

// xdg-open is the only command in the chain; its failure is never reported.
void OpenWithDesktop(const std::string& target) { SpawnDetachedChain({{"xdg-open", target}}); }
