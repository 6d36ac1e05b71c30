#include <gio/gio.h>

#include "platform/desktop.h"
#include "platform/linux/detached_spawn.h"
#include "platform/path_text.h"

namespace {

// The D-Bus argument of ShowItems in GVariant text form: ['file:///...'], or "" when `path`
// isn't absolute.
std::string ShowItemsArgument(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return std::string();
  const gchar* uris[] = {uri, nullptr};
  GVariant* list = g_variant_ref_sink(g_variant_new_strv(uris, -1));
  gchar* text = g_variant_print(list, FALSE);
  const std::string argument = text;
  g_free(text);
  g_variant_unref(list);
  g_free(uri);
  return argument;
}

}  // namespace

void ShowInFileManager(const std::string& path) {
  const std::string entry = WithoutTrailingSeparator(path);
  std::vector<std::vector<std::string>> commands;
  const std::string items = ShowItemsArgument(entry);
  if (!items.empty()) {
    commands.push_back({"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1",
                        "--object-path", "/org/freedesktop/FileManager1", "--method",
                        "org.freedesktop.FileManager1.ShowItems", items, ""});
  }
  commands.push_back({"xdg-open", FolderOfPath(entry)});
  SpawnDetachedChain(commands);
}

void OpenWithDesktop(const std::string& target) { SpawnDetachedChain({{"xdg-open", target}}); }
