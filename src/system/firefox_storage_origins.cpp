// Firefox's "storage.sqlite" cleaned inside: its cached list of origins loses the web sites.
#include <vector>

#include "system/browser_databases.h"
#include "system/sqlite_cleaning.h"

namespace {

const std::vector<SqliteStep> kSteps = {
    {nullptr, nullptr, "DELETE FROM origin WHERE origin LIKE 'http://%' OR origin LIKE 'https://%'"},
    {"cache", nullptr, "UPDATE cache SET valid = 0"},
};

}  // namespace

InPlaceResult RemoveFirefoxStorageOrigins(const std::string& path) {
  return CleanDatabase(path, {"origin"}, [](sqlite3* db) { return RunSteps(db, kSteps); });
}
