/*
 * Builds a browser's places database in SQLite from one script of schema and rows, holds it under
 * an exclusive lock from another process, and reads query results back as text for assertions.
 * Each helper opens its own connection, and only the locking one leaves it open.
 */
#include "support/places_fixture.h"

#include "platform/sqlite.h"

#include <gtest/gtest.h>

namespace sweepline::test {

namespace {

// WAL journaling is set before any table exists. The rows agree with each other: each place's
// visit_count equals its rows in the visit table (3, 2, 1, 1), and foreign_count is 1 only for
// place 1, which the bookmark points at, and place 4, which the keyword points at. The bookmark
// rows form a chain: root 1, toolbar 2 under it, and bookmark 3 under the toolbar pointing at
// place 1.
const char* const kSchemaAndRows = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE moz_origins (id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL,
  frecency INTEGER NOT NULL, UNIQUE (prefix, host));
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
  rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,
  typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL,
  last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,
  url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT,
  origin_id INTEGER REFERENCES moz_origins(id));
CREATE INDEX moz_places_url_hashindex ON moz_places (url_hash);
CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER,
  place_id INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER);
CREATE TABLE moz_inputhistory (place_id INTEGER NOT NULL, input LONGVARCHAR NOT NULL,
  use_count INTEGER, PRIMARY KEY (place_id, input));
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
  parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER,
  folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT);
CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE,
  place_id INTEGER, post_data TEXT);
CREATE TABLE moz_anno_attributes (id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE NOT NULL);
CREATE TABLE moz_annos (id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL,
  anno_attribute_id INTEGER, content LONGVARCHAR, flags INTEGER DEFAULT 0,
  expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0, dateAdded INTEGER DEFAULT 0,
  lastModified INTEGER DEFAULT 0);
CREATE TABLE moz_items_annos (id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL,
  anno_attribute_id INTEGER, content LONGVARCHAR, flags INTEGER DEFAULT 0,
  expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0, dateAdded INTEGER DEFAULT 0,
  lastModified INTEGER DEFAULT 0);
CREATE TABLE moz_places_metadata (id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL,
  referrer_place_id INTEGER, created_at INTEGER NOT NULL DEFAULT 0,
  updated_at INTEGER NOT NULL DEFAULT 0, total_view_time INTEGER NOT NULL DEFAULT 0);

INSERT INTO moz_origins VALUES (1, 'https://', 'bookmarked.example', 100),
  (2, 'https://', 'visited.example', 50), (3, 'https://', 'keyword.example', 10);
INSERT INTO moz_places (id, url, title, visit_count, last_visit_date, foreign_count, origin_id)
  VALUES (1, 'https://bookmarked.example/', 'Bookmarked', 3, 1700000000000000, 1, 1),
         (2, 'https://visited.example/a', 'Visited A', 2, 1700000100000000, 0, 2),
         (3, 'https://visited.example/b', 'Visited B', 1, 1700000200000000, 0, 2),
         (4, 'https://keyword.example/?q=%s', 'Search', 1, 1700000300000000, 1, 3);
INSERT INTO moz_historyvisits (place_id, visit_date, visit_type)
  VALUES (1, 1, 1), (1, 2, 1), (1, 3, 1), (2, 4, 1), (2, 5, 2), (3, 6, 1), (4, 7, 1);
INSERT INTO moz_inputhistory VALUES (2, 'visi', 1);
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid)
  VALUES (1, 2, NULL, 0, 0, '', 'root________'),
         (2, 2, NULL, 1, 0, 'toolbar', 'toolbar_____'),
         (3, 1, 1, 2, 0, 'Kept', 'kept-bookmrk');
INSERT INTO moz_keywords (keyword, place_id) VALUES ('k', 4);
INSERT INTO moz_anno_attributes VALUES (1, 'downloads/destinationFileURI'),
  (2, 'bookmarkProperties/description');
INSERT INTO moz_annos (place_id, anno_attribute_id, content)
  VALUES (1, 1, 'file:///kept'), (2, 1, 'file:///visited-download');
INSERT INTO moz_items_annos (item_id, anno_attribute_id, content) VALUES (3, 2, 'note');
INSERT INTO moz_places_metadata (place_id, total_view_time) VALUES (2, 42);
)";

}  // namespace

void MakePlacesDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db)) << path;
  char* error = nullptr;
  // sqlite3_exec runs the statements in order and stops at the first that fails, reporting its
  // message through `error`.
  const int code = sqlite3_exec(db, kSchemaAndRows, nullptr, nullptr, &error);
  // The message is copied before it is freed, and the connection is closed before the assertion,
  // so a failing assertion does not leave it open.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(SQLITE_OK, code) << message;
}

bool LockDatabaseAsBrowser(const std::string& path) {
  sqlite3* db = nullptr;  // left open: the lock lasts as long as the process
  return sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
         sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                      nullptr) == SQLITE_OK;
}

std::string QueryRows(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Read-only, so a query cannot change the fixture; the handle is closed even when opening fails,
  // since SQLite may hand one back then.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "error: cannot open";
  }
  std::string rows;
  char* error = nullptr;
  const int code = sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int columns, char** values, char**) {
        // Called once per row: a newline goes before each row after the first and NULL values
        // print as "NULL", so rows (1,'a') and (2,NULL) give "1|a\n2|NULL".
        std::string& text = *static_cast<std::string*>(out);
        if (!text.empty()) text += "\n";
        for (int i = 0; i < columns; ++i)
          text += std::string(i ? "|" : "") + (values[i] ? values[i] : "NULL");
        return 0;
      },
      &rows, &error);
  // Rows gathered before the error are replaced by the message; no rows and no error give an empty
  // string.
  if (code != SQLITE_OK) rows = std::string("error: ") + (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
  return rows;
}

}  // namespace sweepline::test
