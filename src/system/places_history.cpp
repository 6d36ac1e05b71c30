/*
 * Cleans a places database through CleanDatabase, which requires the three tables named below and
 * then runs the steps in their listed order.
 */
#include "system/places_history.h"

#include <vector>

#include "system/sqlite_cleaning.h"

namespace {

// A place stays when a bookmark points at it. NULL fks are left out because NOT IN against a list
// holding NULL matches no row.
#define QK_UNBOOKMARKED "DELETE FROM moz_places WHERE id NOT IN " \
  "(SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL)"

// Visits and unreferenced places go first; the annotations and origins are removed afterwards
// because those deletions test against the places that remain.
const std::vector<SqliteStep> kSteps = {
    {nullptr, nullptr, "DELETE FROM moz_historyvisits"},
    {"moz_inputhistory", nullptr, "DELETE FROM moz_inputhistory"},
    {"moz_places_metadata", nullptr, "DELETE FROM moz_places_metadata"},
    {"moz_places_metadata_search_queries", nullptr,
     "DELETE FROM moz_places_metadata_search_queries"},
    // A place that a keyword names stays, like a bookmarked one.
    {"moz_keywords", nullptr,
     QK_UNBOOKMARKED
     " AND id NOT IN (SELECT place_id FROM moz_keywords WHERE place_id IS NOT NULL)"},
    {nullptr, "moz_keywords", QK_UNBOOKMARKED},
    {nullptr, nullptr, "UPDATE moz_places SET visit_count = 0, last_visit_date = NULL"},
    {"moz_annos", nullptr,
     "DELETE FROM moz_annos WHERE place_id NOT IN (SELECT id FROM moz_places)"},
    {"moz_origins", nullptr,
     "DELETE FROM moz_origins WHERE id NOT IN "
     "(SELECT origin_id FROM moz_places WHERE origin_id IS NOT NULL)"},
};

#undef QK_UNBOOKMARKED

}  // namespace

InPlaceResult RemoveFirefoxHistory(const std::string& path) {
  // The tables every places database has; without them the file is not one.
  return CleanDatabase(path, {"moz_places", "moz_historyvisits", "moz_bookmarks"},
                       [](sqlite3* db) { return RunSteps(db, kSteps); });
}
