// Chromium's "Web Data" cleaned inside: the form history goes, the rest stays.
#include <vector>

#include "system/browser_databases.h"
#include "system/sqlite_cleaning.h"

namespace {

// The entries typed into the fields of pages (older versions keep their dates apart).
const std::vector<SqliteStep> kSteps = {
    {nullptr, nullptr, "DELETE FROM autofill"},
    {"autofill_dates", nullptr, "DELETE FROM autofill_dates"},
};

}  // namespace

InPlaceResult RemoveChromiumFormHistory(const std::string& path) {
  return CleanDatabase(path, {"autofill"}, [](sqlite3* db) { return RunSteps(db, kSteps); });
}
