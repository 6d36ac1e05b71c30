// The browsers' SQLite stores cleaned inside, on real databases: what names a visited site
// goes and is overwritten in the file, what the user keeps stays; a store the browser holds,
// a damaged one or one reached through a link is not touched.
#include "system/browser_databases.h"

#include <functional>

#include <gtest/gtest.h>

#include "support/browser_stores_fixture.h"
#include "support/config_cli_run.h"
#include "support/holding_child.h"
#include "support/places_fixture.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace sweepline::test {
namespace {

// One store: its file name, how it is made in a profile folder, its cleaning, and a query
// that shows all of its rows.
struct Store {
  // Runs each in-place store cleaner against real SQLite files made by the fixture helpers.
  // kStores pairs each file name with its maker, its cleaner and a query that lists every row. The
  // parameterized BrowserDatabases suite makes the store in SetUp, then checks the outcomes shared
  // by all stores: Cleaned with integrity kept, InUse under a held lock, Failed through a link,
  // Damaged on foreign content. The per-browser tests then pin exactly which rows survive, reading
  // QueryRows output with '|' between columns and a newline between rows.
  const char* name;
  // Makes every file the cleaner consults in the profile folder, not only the store itself.
  std::function<void(const std::string& profile)> make;
  InPlaceResult (*clean)(const std::string& path);
  // Used both to search the remaining rows for visited.example and to compare the store before and
  // after an untouched run.
  const char* everything;
};

const Store kStores[] = {
    {"Favicons",
     [](const std::string& profile) {
       // Chromium icons of bookmarked pages are kept, so the bookmarks are made beside the store.
       MakeChromiumFavicons(profile + "/Favicons");
       MakeChromiumBookmarks(profile);
     },
     RemoveChromiumFavicons,
     "SELECT page_url, url, image_data FROM icon_mapping JOIN favicons ON icon_id = favicons.id "
     "JOIN favicon_bitmaps ON favicon_bitmaps.icon_id = favicons.id ORDER BY icon_mapping.id"},
    {"favicons.sqlite",
     [](const std::string& profile) {
       // The Firefox icon cleaner needs places.sqlite: without it the result is Failed, as the
       // test further down shows.
       MakePlacesDatabase(profile + "/places.sqlite");
       MakeFirefoxFavicons(profile + "/favicons.sqlite");
     },
     RemoveFirefoxFavicons,
     "SELECT id, icon_url FROM moz_icons ORDER BY id"},
    {"Web Data", [](const std::string& profile) { MakeChromiumWebData(profile + "/Web Data"); },
     RemoveChromiumFormHistory, "SELECT name, value FROM autofill ORDER BY name"},
    {"storage.sqlite",
     [](const std::string& profile) { MakeFirefoxStorage(profile + "/storage.sqlite"); },
     RemoveFirefoxStorageOrigins, "SELECT group_, origin FROM origin ORDER BY origin"},
    {"permissions.sqlite",
     [](const std::string& profile) { MakeFirefoxPermissions(profile + "/permissions.sqlite"); },
     RemoveFirefoxBrowserPermissions,
     "SELECT origin, type FROM moz_perms UNION ALL SELECT host, type FROM moz_hosts "
     "UNION ALL SELECT origin, '' FROM moz_origin_interactions ORDER BY 1, 2"},
};

// Lets gtest print a Store by its file name in failure messages.
void PrintTo(const Store& store, std::ostream* out) { *out << store.name; }

class BrowserDatabases : public testing::TestWithParam<Store> {
 protected:
  // Member initializers run before SetUp, so profile and path are already set when make runs.
  void SetUp() override { GetParam().make(profile); }

  std::string Rows(const std::string& sql) const { return QueryRows(path, sql); }

  const std::string profile = MakeFixtureDir("profile");
  // Must stay declared after profile, since it is built from profile.
  const std::string path = profile + "/" + GetParam().name;
};

// gtest parameter names accept only letters, digits and '_', so "Web Data" becomes "Web_Data" and
// "favicons.sqlite" becomes "favicons_sqlite".
std::string StoreName(const testing::TestParamInfo<Store>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Stores, BrowserDatabases, testing::ValuesIn(kStores), StoreName);

TEST_P(BrowserDatabases, WhatNamesAVisitedSiteIsGoneFromTheFile) {
  ASSERT_EQ(InPlaceResult::Cleaned, GetParam().clean(path));
  EXPECT_EQ("ok", Rows("PRAGMA integrity_check"));
  EXPECT_EQ(std::string::npos, Rows(GetParam().everything).find("visited.example"));
  // The raw bytes are searched as well, so a deleted row left behind in the file's free space
  // fails the test even when no query shows it.
  EXPECT_EQ(std::string::npos, ReadWholeText(path).find("visited.example"));
  // Passes when there is no -wal file or when it is empty, so no copy of old pages remains beside
  // the database.
  EXPECT_FALSE(Exists(path + "-wal") && !ReadWholeText(path + "-wal").empty());
}

TEST_P(BrowserDatabases, AStoreTheBrowserHoldsIsNotTouched) {
  const std::string before = Rows(GetParam().everything);
  {
    // A child process holds the store as the browser would, for the life of this block. The rows
    // are compared again only after the lock is gone.
    const HoldingChild browser([&] { return LockDatabaseAsBrowser(path); });
    EXPECT_EQ(InPlaceResult::InUse, GetParam().clean(path));
  }
  EXPECT_EQ(before, Rows(GetParam().everything));
}

TEST_P(BrowserDatabases, ALinkIsNotFollowed) {
  const std::string before = Rows(GetParam().everything);
  const std::string link = MakeFixtureDir("elsewhere") + "/" + GetParam().name;
  // The cleaner gets the link's path. It must return Failed, and the target's rows must stay as
  // they were.
  MakeSymlink(path, link);
  EXPECT_EQ(InPlaceResult::Failed, GetParam().clean(link));
  EXPECT_EQ(before, Rows(GetParam().everything));
}

TEST_P(BrowserDatabases, AFileThatIsNotTheStoreIsLeftAsItIs) {
  const std::string text = MakeFixtureDir("text") + "/" + GetParam().name;
  // 4096 'x' bytes are not a SQLite database: the result is Damaged and the file stays byte for
  // byte.
  WriteFile(text, std::string(4096, 'x'));
  EXPECT_EQ(InPlaceResult::Damaged, GetParam().clean(text));
  EXPECT_EQ(std::string(4096, 'x'), ReadWholeText(text));

  const std::string other = MakeFixtureDir("other") + "/" + GetParam().name;
  MakePlacesDatabase(other);  // a database without the store's tables
  EXPECT_EQ(InPlaceResult::Damaged, GetParam().clean(other));
  // The places fixture's 7 visits are untouched.
  EXPECT_EQ("7", QueryRows(other, "SELECT count(*) FROM moz_historyvisits"));
}

TEST(ChromiumFavicons, TheIconsOfBookmarkedPagesStay) {
  const std::string profile = MakeFixtureDir("profile");
  MakeChromiumFavicons(profile + "/Favicons");
  MakeChromiumBookmarks(profile);
  ASSERT_EQ(InPlaceResult::Cleaned, RemoveChromiumFavicons(profile + "/Favicons"));
  const struct {
    const char* sql;
    const char* rows;
  } expected[] = {
      {"SELECT id, page_url, icon_id FROM icon_mapping ORDER BY id",
       "1|https://bookmarked.example/|1\n2|https://bookmarked.example/deep|2"},
      {"SELECT id, url FROM favicons ORDER BY id",
       "1|https://bookmarked.example/favicon.ico\n2|https://shared.example/icon.png"},
      {"SELECT id, icon_id FROM favicon_bitmaps ORDER BY id", "1|1\n2|2"},
  };
  for (const auto& e : expected) EXPECT_EQ(e.rows, QueryRows(profile + "/Favicons", e.sql));
}

TEST(ChromiumFavicons, UnreadableBookmarksKeepEveryIcon) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"no JSON", [](const std::string& p) { WriteFile(p + "/Bookmarks", "{\"roots\": {"); }},
      {"a folder", [](const std::string& p) { WriteFile(p + "/Bookmarks/x", ""); }},
      {"nested beyond reason",
       [](const std::string& p) {
         WriteFile(p + "/Account Bookmarks", std::string(5000, '[') + std::string(5000, ']'));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string profile = MakeFixtureDir("profile");
    MakeChromiumFavicons(profile + "/Favicons");
    c.make(profile);
    EXPECT_EQ(InPlaceResult::Damaged, RemoveChromiumFavicons(profile + "/Favicons"));
    EXPECT_EQ("4", QueryRows(profile + "/Favicons", "SELECT count(*) FROM icon_mapping"));
  }
}

// With no bookmarks there is nothing to keep, so all three tables end empty.
TEST(ChromiumFavicons, WithoutBookmarksEveryIconGoes) {
  const std::string profile = MakeFixtureDir("profile");
  MakeChromiumFavicons(profile + "/Favicons");
  ASSERT_EQ(InPlaceResult::Cleaned, RemoveChromiumFavicons(profile + "/Favicons"));
  for (const char* table : {"icon_mapping", "favicons", "favicon_bitmaps"})
    EXPECT_EQ("0", QueryRows(profile + "/Favicons", std::string("SELECT count(*) FROM ") + table))
        << table;
}

TEST(FirefoxFavicons, TheIconsOfBookmarkedAndKeywordPagesAndTheirHostsStay) {
  const std::string profile = MakeFixtureDir("profile");
  MakePlacesDatabase(profile + "/places.sqlite");
  MakeFirefoxFavicons(profile + "/favicons.sqlite");
  ASSERT_EQ(InPlaceResult::Cleaned, RemoveFirefoxFavicons(profile + "/favicons.sqlite"));
  const struct {
    const char* sql;
    const char* rows;
  } expected[] = {
      {"SELECT id, page_url FROM moz_pages_w_icons ORDER BY id",
       "1|https://bookmarked.example/\n2|https://keyword.example/?q=%s"},
      {"SELECT page_id, icon_id FROM moz_icons_to_pages ORDER BY page_id", "1|1\n2|3"},
      {"SELECT id, icon_url FROM moz_icons ORDER BY id",
       "1|https://bookmarked.example/icon.png\n2|https://bookmarked.example/favicon.ico\n"
       "3|https://keyword.example/k.png"},
  };
  for (const auto& e : expected)
    EXPECT_EQ(e.rows, QueryRows(profile + "/favicons.sqlite", e.sql)) << e.sql;
}

TEST(FirefoxFavicons, WithoutItsPlacesDatabaseOrWhileFirefoxHoldsItNothingChanges) {
  const struct {
    const char* what;
    std::function<void(const std::string& places)> make;
    InPlaceResult result;
  } cases[] = {
      {"missing", [](const std::string&) {}, InPlaceResult::Failed},
      {"not a database", [](const std::string& p) { WriteFile(p, std::string(4096, 'x')); },
       InPlaceResult::Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string profile = MakeFixtureDir("profile");
    MakeFirefoxFavicons(profile + "/favicons.sqlite");
    c.make(profile + "/places.sqlite");
    EXPECT_EQ(c.result, RemoveFirefoxFavicons(profile + "/favicons.sqlite"));
    EXPECT_EQ("5", QueryRows(profile + "/favicons.sqlite", "SELECT count(*) FROM moz_icons"));
  }
  const std::string profile = MakeFixtureDir("profile");
  MakePlacesDatabase(profile + "/places.sqlite");
  MakeFirefoxFavicons(profile + "/favicons.sqlite");
  // The lock is on places.sqlite, not on the icon store, and that alone is enough for InUse.
  const HoldingChild firefox([&] { return LockDatabaseAsBrowser(profile + "/places.sqlite"); });
  EXPECT_EQ(InPlaceResult::InUse, RemoveFirefoxFavicons(profile + "/favicons.sqlite"));
  EXPECT_EQ("5", QueryRows(profile + "/favicons.sqlite", "SELECT count(*) FROM moz_icons"));
}

TEST(ChromiumFormHistory, AddressesPaymentDataAndSearchEnginesStay) {
  const std::string path = MakeFixtureDir("profile") + "/Web Data";
  MakeChromiumWebData(path);
  ASSERT_EQ(InPlaceResult::Cleaned, RemoveChromiumFormHistory(path));
  const struct {
    const char* sql;
    const char* rows;
  } expected[] = {
      {"SELECT count(*) FROM autofill", "0"},
      {"SELECT keyword FROM keywords", "search.example"},
      {"SELECT guid, use_count FROM local_addresses", "address-1|3"},
      {"SELECT value FROM local_addresses_type_tokens", "Kept Street 1"},
      {"SELECT name_on_card, expiration_year FROM credit_cards", "Kept Name|2030"},
  };
  for (const auto& e : expected) EXPECT_EQ(e.rows, QueryRows(path, e.sql)) << e.sql;
}

TEST(FirefoxStorageOrigins, TheExtensionsStayAndFirefoxBuildsTheListAgain) {
  const std::string path = MakeFixtureDir("profile") + "/storage.sqlite";
  MakeFirefoxStorage(path);
  ASSERT_EQ(InPlaceResult::Cleaned, RemoveFirefoxStorageOrigins(path));
  const struct {
    const char* sql;
    const char* rows;
  } expected[] = {
      {"SELECT origin FROM origin", "moz-extension://1234"},
      {"SELECT valid FROM cache", "0"},
      {"SELECT name FROM repository ORDER BY id", "persistent\ndefault"},
      {"PRAGMA user_version", "131072"},
  };
  for (const auto& e : expected) EXPECT_EQ(e.rows, QueryRows(path, e.sql)) << e.sql;
}

TEST(FirefoxBrowserPermissions, ThePermissionsTheUserDecidedStay) {
  const std::string path = MakeFixtureDir("profile") + "/permissions.sqlite";
  MakeFirefoxPermissions(path);
  ASSERT_EQ(InPlaceResult::Cleaned, RemoveFirefoxBrowserPermissions(path));
  const struct {
    const char* sql;
    const char* rows;
  } expected[] = {
      {"SELECT id, origin, type, permission FROM moz_perms ORDER BY id",
       "1|https://granted.example|desktop-notification|1\n"
       "3|https://refused.example|geo|2\n"
       "6|https://granted.example|cookie|1"},
      {"SELECT host, type FROM moz_hosts", "granted.example|popup"},
      {"SELECT count(*) FROM moz_origin_interactions", "0"},
  };
  for (const auto& e : expected) EXPECT_EQ(e.rows, QueryRows(path, e.sql)) << e.sql;
}

}  // namespace
}  // namespace sweepline::test
