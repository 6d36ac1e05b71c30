#include "system/places_history.h"

#include <memory>

#include "platform/sqlite.h"

namespace {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The tables every places database has; without them the file is not one.
const char* const kRequiredTables[] = {"moz_places", "moz_historyvisits", "moz_bookmarks"};

// One step of the removal: `sql`, run only when the table `with` exists and the table
// `without` does not (null: no condition).
struct Step {
  const char* with;
  const char* without;
  const char* sql;
};

#define QK_UNBOOKMARKED "DELETE FROM moz_places WHERE id NOT IN " \
  "(SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL)"

const Step kSteps[] = {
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

bool HasTable(sqlite3* db, const char* table) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                         -1, &statement, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
  const bool found = sqlite3_step(statement) == SQLITE_ROW;
  sqlite3_finalize(statement);
  return found;
}

int Run(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The removal inside the open transaction; SQLITE_OK or the first error.
int RemoveHistoryRows(sqlite3* db) {
  for (const char* table : kRequiredTables)
    if (!HasTable(db, table)) return SQLITE_NOTADB;
  for (const Step& step : kSteps) {
    if ((step.with && !HasTable(db, step.with)) || (step.without && HasTable(db, step.without)))
      continue;
    const int code = Run(db, step.sql);
    if (code != SQLITE_OK) return code;
  }
  return SQLITE_OK;
}

HistoryCleanResult ResultOf(int code) {
  if (code == SQLITE_OK) return HistoryCleanResult::Cleaned;
  return IsBusy(code) ? HistoryCleanResult::InUse : HistoryCleanResult::Failed;
}

}  // namespace

HistoryCleanResult RemoveFirefoxHistory(const std::string& path) {
  if (!SqliteAvailable()) return HistoryCleanResult::Unavailable;
  sqlite3* opened = nullptr;
  const int openCode = sqlite3_open_v2(
      path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  const Database db(opened);
  if (openCode != SQLITE_OK) return ResultOf(openCode);
  int code = Run(db.get(), "PRAGMA secure_delete = ON");
  if (code == SQLITE_OK) code = Run(db.get(), "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return ResultOf(code);
  code = RemoveHistoryRows(db.get());
  if (code == SQLITE_OK) code = Run(db.get(), "COMMIT");
  if (code != SQLITE_OK) Run(db.get(), "ROLLBACK");
  return ResultOf(code);
}
