/*
 * Cleans a SQLite database in place. CleanDatabase opens the file for writing without following a
 * link, turns on secure_delete and takes the write lock at once with BEGIN IMMEDIATE. It then
 * checks the required tables, runs the caller's work, and commits or rolls back. The work may use
 * RunSteps, HasTable and FillTemporaryTable on the connection it is handed, while ReadColumn opens
 * a second, read-only connection of its own. Connections and statements sit in unique_ptrs whose
 * deleters close and finalize them, so every return path releases them. ResultOfCode maps the
 * final code onto InPlaceResult.
 */
#include "system/sqlite_cleaning.h"

#include <memory>

namespace {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A failed prepare leaves the pointer null, so callers test the Statement and take the error from
// sqlite3_extended_errcode.
Statement Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  return Statement(statement);
}

int Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The handle is kept even when opening fails, since sqlite3_open_v2 can hand back a connection
// that must still be closed; the Database deleter closes it.
int Open(const std::string& path, int flags, Database& db) {
  sqlite3* opened = nullptr;
  const int code = sqlite3_open_v2(path.c_str(), &opened, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
  db.reset(opened);
  return code;
}

// The work with its required tables, inside the open transaction.
int CleanInside(sqlite3* db, const std::vector<const char*>& required,
                const std::function<int(sqlite3*)>& work) {
  // A missing table gives SQLITE_NOTADB, which rolls the transaction back and which ResultOfCode
  // reports as Damaged.
  for (const char* table : required)
    if (!HasTable(db, table)) return SQLITE_NOTADB;
  return work(db);
}

}  // namespace

bool HasTable(sqlite3* db, const char* table) {
  const Statement statement =
      Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
  if (!statement) return false;
  sqlite3_bind_text(statement.get(), 1, table, -1, SQLITE_STATIC);
  return sqlite3_step(statement.get()) == SQLITE_ROW;
}

int RunSteps(sqlite3* db, const std::vector<SqliteStep>& steps) {
  for (const SqliteStep& step : steps) {
    if ((step.with && !HasTable(db, step.with)) || (step.without && HasTable(db, step.without)))
      continue;
    const int code = Run(db, step.sql);
    if (code != SQLITE_OK) return code;
  }
  return SQLITE_OK;
}

InPlaceResult ResultOfCode(int code) {
  // Only the primary code in the low byte counts, so an extended code such as SQLITE_BUSY_SNAPSHOT
  // maps like SQLITE_BUSY.
  switch (code & 0xff) {
    case SQLITE_OK: return InPlaceResult::Cleaned;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return InPlaceResult::InUse;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return InPlaceResult::Damaged;
    default: return InPlaceResult::Failed;
  }
}

InPlaceResult CleanDatabase(const std::string& path, const std::vector<const char*>& required,
                            const std::function<int(sqlite3*)>& work) {
  if (!SqliteAvailable()) return InPlaceResult::SqliteUnavailable;
  Database db;
  int code = Open(path, SQLITE_OPEN_READWRITE, db);
  if (code == SQLITE_OK) code = Run(db.get(), "PRAGMA secure_delete = ON");
  // With no busy timeout set, a browser holding the database makes this fail at once with
  // SQLITE_BUSY, reported as InUse, before anything has changed.
  if (code == SQLITE_OK) code = Run(db.get(), "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return ResultOfCode(code);
  code = CleanInside(db.get(), required, work);
  if (code == SQLITE_OK) code = Run(db.get(), "COMMIT");
  // A failure of the work or of the commit itself rolls everything back.
  if (code != SQLITE_OK) Run(db.get(), "ROLLBACK");
  return ResultOfCode(code);
}

int FillTemporaryTable(sqlite3* db, const char* table, const std::vector<std::string>& values) {
  int code = Run(db, ("CREATE TEMP TABLE " + std::string(table) + " (value TEXT)").c_str());
  if (code != SQLITE_OK) return code;
  const Statement insert = Prepare(db, "INSERT INTO temp." + std::string(table) + " VALUES (?)");
  if (!insert) return sqlite3_extended_errcode(db);
  for (const std::string& value : values) {
    // SQLITE_STATIC is enough because each value stays alive in `values` while its row is stepped.
    sqlite3_bind_text(insert.get(), 1, value.c_str(), static_cast<int>(value.size()),
                      SQLITE_STATIC);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return sqlite3_extended_errcode(db);
    sqlite3_reset(insert.get());
  }
  return SQLITE_OK;
}

int ReadColumn(const std::string& path, const char* sql, std::vector<std::string>& values) {
  Database db;
  const int code = Open(path, SQLITE_OPEN_READONLY, db);
  if (code != SQLITE_OK) return code;
  const Statement statement = Prepare(db.get(), sql);
  if (!statement) return sqlite3_extended_errcode(db.get());
  int step;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    if (text)
      values.emplace_back(reinterpret_cast<const char*>(text),
                          static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
  }
  return step == SQLITE_DONE ? SQLITE_OK : step;
}
