/*
 * Builds the browser stores that tests clean, as SQLite databases through one shared helper and as
 * a JSON file. Each fixture holds rows tied to visited.example next to rows the user keeps, so a
 * test can check that only the first kind goes away. Failures surface as gtest assertion failures
 * in the calling test.
 */
#include "support/browser_stores_fixture.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace sweepline::test {

namespace {

// Runs all of `sql` in one sqlite3_exec call, so a statement that fails stops the rest; the file
// is created if it is missing.
void MakeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db)) << path;
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  // The error text is copied before sqlite3_free releases it, and the database is closed before
  // the code is asserted, so a failing script still releases the handle.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(SQLITE_OK, code) << message;
}

}  // namespace

void MakeChromiumFavicons(const std::string& path) {
  MakeDatabase(path, R"(
CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE icon_mapping (id INTEGER PRIMARY KEY, page_url LONGVARCHAR NOT NULL,
  icon_id INTEGER, page_url_type INTEGER DEFAULT 0);
CREATE TABLE favicons (id INTEGER PRIMARY KEY, url LONGVARCHAR NOT NULL,
  icon_type INTEGER DEFAULT 1);
CREATE TABLE favicon_bitmaps (id INTEGER PRIMARY KEY, icon_id INTEGER NOT NULL,
  last_updated INTEGER DEFAULT 0, image_data BLOB, width INTEGER DEFAULT 0,
  height INTEGER DEFAULT 0, last_requested INTEGER DEFAULT 0);
INSERT INTO meta VALUES ('version', '8');
INSERT INTO favicons VALUES (1, 'https://bookmarked.example/favicon.ico', 1),
  (2, 'https://shared.example/icon.png', 1), (3, 'https://visited.example/favicon.ico', 1);
INSERT INTO favicon_bitmaps (id, icon_id, image_data, width, height)
  VALUES (1, 1, 'picture of bookmarked', 16, 16), (2, 2, 'picture of shared', 16, 16),
         (3, 3, 'picture of visited.example', 16, 16);
INSERT INTO icon_mapping (id, page_url, icon_id) VALUES (1, 'https://bookmarked.example/', 1),
  (2, 'https://bookmarked.example/deep', 2), (3, 'https://visited.example/b', 2),
  (4, 'https://visited.example/a', 3);
)");
}

// The JSON has the three roots Chromium writes (bar, "other", "synced"), with one bookmark
// directly on the bar and one nested a folder deep under "other", so a reader has to walk nested
// children to find both pages.
void MakeChromiumBookmarks(const std::string& profile) {
  WriteFile(profile + "/Bookmarks", R"({
   "checksum": "0",
   "roots": {
      "bookmark_bar": {"children": [
         {"id": "4", "name": "Kept", "type": "url", "url": "https://bookmarked.example/"}],
         "id": "1", "name": "Bookmarks bar", "type": "folder"},
      "other": {"children": [
         {"children": [{"id": "6", "name": "Deep", "type": "url",
                        "url": "https://bookmarked.example/deep"}],
          "id": "5", "name": "Folder", "type": "folder"}],
         "id": "2", "name": "Other bookmarks", "type": "folder"},
      "synced": {"children": [], "id": "3", "name": "Mobile bookmarks", "type": "folder"}
   },
   "version": 1
})");
}

// Only the two autofill rows mention visited.example. The keyword, the address with its type token
// and the card carry no site, and are what the user keeps.
void MakeChromiumWebData(const std::string& path) {
  MakeDatabase(path, R"(
CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE autofill (name VARCHAR, value VARCHAR, value_lower VARCHAR,
  date_created INTEGER DEFAULT 0, date_last_used INTEGER DEFAULT 0, count INTEGER DEFAULT 1,
  PRIMARY KEY (name, value));
CREATE TABLE keywords (id INTEGER PRIMARY KEY, short_name VARCHAR NOT NULL,
  keyword VARCHAR NOT NULL, url VARCHAR NOT NULL);
CREATE TABLE local_addresses (guid VARCHAR PRIMARY KEY, use_count INTEGER NOT NULL DEFAULT 0);
CREATE TABLE local_addresses_type_tokens (guid VARCHAR, type INTEGER, value VARCHAR);
CREATE TABLE credit_cards (guid VARCHAR PRIMARY KEY, name_on_card VARCHAR,
  expiration_month INTEGER, expiration_year INTEGER);
INSERT INTO meta VALUES ('version', '130');
INSERT INTO autofill (name, value, value_lower) VALUES
  ('q', 'search typed on visited.example', 'search typed on visited.example'),
  ('email', 'me@visited.example', 'me@visited.example');
INSERT INTO keywords VALUES (1, 'Search', 'search.example', 'https://search.example/?q={searchTerms}');
INSERT INTO local_addresses VALUES ('address-1', 3);
INSERT INTO local_addresses_type_tokens VALUES ('address-1', 7, 'Kept Street 1');
INSERT INTO credit_cards VALUES ('card-1', 'Kept Name', 12, 2030);
)");
}

// WAL mode is set before any table is made, so the file stays in write-ahead mode as Firefox
// leaves it. Icons with root 1 (ids 2 and 5) are the hosts' "/favicon.ico" and have no row in
// moz_icons_to_pages. Icon 4 is the only one mapped to the visited page.
void MakeFirefoxFavicons(const std::string& path) {
  MakeDatabase(path, R"(
PRAGMA journal_mode = WAL;
CREATE TABLE moz_icons (id INTEGER PRIMARY KEY, icon_url TEXT NOT NULL,
  fixed_icon_url_hash INTEGER NOT NULL, width INTEGER NOT NULL DEFAULT 0,
  root INTEGER NOT NULL DEFAULT 0, color INTEGER, expire_ms INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0, data BLOB);
CREATE TABLE moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT NOT NULL,
  page_url_hash INTEGER NOT NULL);
CREATE TABLE moz_icons_to_pages (page_id INTEGER NOT NULL, icon_id INTEGER NOT NULL,
  expire_ms INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (page_id, icon_id)) WITHOUT ROWID;
INSERT INTO moz_icons (id, icon_url, fixed_icon_url_hash, root, data) VALUES
  (1, 'https://bookmarked.example/icon.png', 1, 0, 'bookmarked icon'),
  (2, 'https://bookmarked.example/favicon.ico', 2, 1, 'bookmarked host icon'),
  (3, 'https://keyword.example/k.png', 3, 0, 'keyword icon'),
  (4, 'https://visited.example/a.png', 4, 0, 'icon of visited.example'),
  (5, 'https://visited.example/favicon.ico', 5, 1, 'host icon of visited.example');
INSERT INTO moz_pages_w_icons VALUES (1, 'https://bookmarked.example/', 1),
  (2, 'https://keyword.example/?q=%s', 2), (3, 'https://visited.example/a', 3);
INSERT INTO moz_icons_to_pages (page_id, icon_id) VALUES (1, 1), (2, 3), (3, 4);
)");
}

// Two origins of visited.example, over https and over http, share the group "visited.example" in
// repository 2. The extension's origin sits in the same repository, and the cache row is marked
// valid.
void MakeFirefoxStorage(const std::string& path) {
  MakeDatabase(path, R"(
PRAGMA user_version = 131072;
CREATE TABLE database (cache_version INTEGER NOT NULL DEFAULT 0);
CREATE TABLE cache (valid INTEGER NOT NULL DEFAULT 0, build_id TEXT NOT NULL DEFAULT '');
CREATE TABLE repository (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE origin (repository_id INTEGER NOT NULL, suffix TEXT, group_ TEXT NOT NULL,
  origin TEXT NOT NULL, client_usages TEXT NOT NULL, usage INTEGER NOT NULL,
  last_access_time INTEGER NOT NULL, last_maintenance_date INTEGER NOT NULL,
  accessed INTEGER NOT NULL, persisted INTEGER NOT NULL, PRIMARY KEY (repository_id, origin),
  FOREIGN KEY (repository_id) REFERENCES repository(id));
INSERT INTO database VALUES (1);
INSERT INTO cache VALUES (1, '20261202012535');
INSERT INTO repository VALUES (0, 'persistent'), (2, 'default');
INSERT INTO origin VALUES
  (2, '', 'visited.example', 'https://visited.example', 'I', 4096, 1, 1, 1, 0),
  (2, '', 'visited.example', 'http://visited.example', 'I', 4096, 1, 1, 1, 0),
  (2, '', 'moz-extension://1234', 'moz-extension://1234', 'I', 4096, 1, 1, 1, 0);
)");
}

// The rows that name visited.example have expireType 2 with expireTime 9. Rows 4 and 5 hold the
// site after '^' in their type, under the origin granted.example. moz_hosts repeats the visited
// entry in the old layout, and moz_origin_interactions holds one time for each of the two sites.
void MakeFirefoxPermissions(const std::string& path) {
  MakeDatabase(path, R"(
CREATE TABLE moz_perms (id INTEGER PRIMARY KEY, origin TEXT, type TEXT, permission INTEGER,
  expireType INTEGER, expireTime INTEGER, modificationTime INTEGER);
CREATE TABLE moz_hosts (id INTEGER PRIMARY KEY, host TEXT, type TEXT, permission INTEGER,
  expireType INTEGER, expireTime INTEGER, modificationTime INTEGER, isInBrowserElement INTEGER);
CREATE TABLE moz_origin_interactions (origin TEXT PRIMARY KEY, lastInteractionTime INTEGER);
INSERT INTO moz_perms VALUES
  (1, 'https://granted.example', 'desktop-notification', 1, 0, 0, 1),
  (2, 'https://visited.example', 'storageAccessAPI', 1, 2, 9, 2),
  (3, 'https://refused.example', 'geo', 2, 0, 0, 3),
  (4, 'https://granted.example', '3rdPartyStorage^https://visited.example', 1, 2, 9, 4),
  (5, 'https://granted.example', '3rdPartyFrameStorage^https://visited.example', 1, 2, 9, 5),
  (6, 'https://granted.example', 'cookie', 1, 0, 0, 6);
INSERT INTO moz_hosts VALUES
  (1, 'visited.example', 'storageAccessAPI', 1, 2, 9, 1, 0),
  (2, 'granted.example', 'popup', 1, 0, 0, 2, 0);
INSERT INTO moz_origin_interactions VALUES
  ('https://visited.example', 7), ('https://granted.example', 8);
)");
}

}  // namespace sweepline::test
