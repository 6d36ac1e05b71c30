/*
 * Hands a browser store to its cleaner by the exact file name of its path, looked up in a fixed
 * table.
 */
#include "system/in_place_cleaning.h"

#include "platform/path_text.h"
#include "system/browser_databases.h"
#include "system/chromium_preferences.h"
#include "system/places_history.h"

namespace {

// Names compare exactly, with case and full length, so "places.sqlite-wal" or "preferences" match
// no entry.
const struct {
  const char* name;
  InPlaceResult (*clean)(const std::string& path);
} kStores[] = {
    {"places.sqlite", RemoveFirefoxHistory},
    {"favicons.sqlite", RemoveFirefoxFavicons},
    {"storage.sqlite", RemoveFirefoxStorageOrigins},
    {"permissions.sqlite", RemoveFirefoxBrowserPermissions},
    {"Favicons", RemoveChromiumFavicons},
    {"Web Data", RemoveChromiumFormHistory},
    {"Preferences", RemoveChromiumSiteTraces},
};

}  // namespace

InPlaceResult CleanInPlace(const std::string& path) {
  const std::string name = NameOfPath(path);
  for (const auto& store : kStores)
    if (name == store.name) return store.clean(path);
  return InPlaceResult::Failed;
}
