// A browser's SQLite database cleaned inside: one write transaction that either removes
// everything it should or nothing, with the removed rows overwritten in the file
// (secure_delete), never waiting for a lock the browser holds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sqlite.h"
#include "system/in_place_result.h"

// One statement of a cleaning: `sql`, run only when the table `with` exists and the table
// `without` does not (null: no condition).
struct SqliteStep {
  const char* with;
  const char* without;
  const char* sql;
};

bool HasTable(sqlite3* db, const char* table);

// Runs `steps` in order; SQLITE_OK or the code of the first that failed.
int RunSteps(sqlite3* db, const std::vector<SqliteStep>& steps);

// SqliteUnavailable when the system has no SQLite; else opens the database at `path` for
// writing (a link at `path` is refused) and, when it has every table of `required`, runs
// `work` (SQLITE_OK or an SQLite error code) inside one transaction, committed only when all
// of it succeeded. Damaged for a file that is no database or lacks a required table.
InPlaceResult CleanDatabase(const std::string& path, const std::vector<const char*>& required,
                            const std::function<int(sqlite3*)>& work);

// Fills the temporary table `table` (one text column "value", made here) with `values`.
int FillTemporaryTable(sqlite3* db, const char* table, const std::vector<std::string>& values);

// Appends the first column of every row of `sql` on the database at `path`, opened
// read-only (a link is refused), to `values`; SQLITE_OK or the SQLite error code. Only
// within the work of CleanDatabase, which has asked whether SQLite is there.
int ReadColumn(const std::string& path, const char* sql, std::vector<std::string>& values);

// What an SQLite result code means for a cleaning.
InPlaceResult ResultOfCode(int code);
