// Firefox's "permissions.sqlite" cleaned inside: what the browser noted of sites by itself goes,
// the permissions the user granted or refused stay.
#include <vector>

#include "system/browser_databases.h"
#include "system/sqlite_cleaning.h"

namespace {

// The permission types Firefox gives sites on its own: "storageAccessAPI" marks a site the user
// interacted with, "3rdPartyStorage^ORIGIN" and "3rdPartyFrameStorage^ORIGIN" let a site use
// its storage inside another one for a while. The old table of hosts (kept by Firefox for a
// downgrade) holds the same types.
const std::vector<SqliteStep> kSteps = {
    {nullptr, nullptr,
     "DELETE FROM moz_perms WHERE type = 'storageAccessAPI' OR type GLOB '3rdPartyStorage^*' "
     "OR type GLOB '3rdPartyFrameStorage^*'"},
    {"moz_hosts", nullptr,
     "DELETE FROM moz_hosts WHERE type = 'storageAccessAPI' OR type GLOB '3rdPartyStorage^*' "
     "OR type GLOB '3rdPartyFrameStorage^*'"},
    // When the user last interacted with each site.
    {"moz_origin_interactions", nullptr, "DELETE FROM moz_origin_interactions"},
};

}  // namespace

InPlaceResult RemoveFirefoxBrowserPermissions(const std::string& path) {
  return CleanDatabase(path, {"moz_perms"}, [](sqlite3* db) { return RunSteps(db, kSteps); });
}
