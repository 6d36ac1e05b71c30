// Firefox's "favicons.sqlite" cleaned inside: the icons of bookmarked pages stay.
#include <vector>

#include "platform/path_text.h"
#include "system/browser_databases.h"
#include "system/sqlite_cleaning.h"

namespace {

// The pages that bookmarks and keywords use.
const char kKeptPages[] =
    "SELECT url FROM moz_places WHERE url IS NOT NULL AND ("
    "id IN (SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL) OR "
    "id IN (SELECT place_id FROM moz_keywords WHERE place_id IS NOT NULL))";
const char kKeptPagesWithoutKeywords[] =
    "SELECT url FROM moz_places WHERE url IS NOT NULL AND "
    "id IN (SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL)";

const std::vector<SqliteStep> kSteps = {
    {nullptr, nullptr,
     "DELETE FROM moz_pages_w_icons WHERE page_url NOT IN (SELECT value FROM temp.kept_pages)"},
    {nullptr, nullptr,
     "DELETE FROM moz_icons_to_pages WHERE page_id NOT IN (SELECT id FROM moz_pages_w_icons)"},
    // A host's own icon serves every page of it that has none of its own.
    {nullptr, nullptr,
     "DELETE FROM moz_icons WHERE id NOT IN (SELECT icon_id FROM moz_icons_to_pages) AND NOT "
     "(root = 1 AND EXISTS (SELECT 1 FROM temp.kept_hosts "
     "WHERE substr(moz_icons.icon_url, 1, length(value)) = value))"},
};

// "https://example.com:8080/" of "https://example.com:8080/a/b"; "" when it has no host.
std::string HostPrefix(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  const size_t slash = url.find('/', scheme + 3);
  return slash == std::string::npos ? url + "/" : url.substr(0, slash + 1);
}

int ReadKeptPages(const std::string& places, std::vector<std::string>& pages) {
  int code = ReadColumn(places, kKeptPages, pages);
  if (code != SQLITE_OK) {
    pages.clear();
    code = ReadColumn(places, kKeptPagesWithoutKeywords, pages);  // an old places database
  }
  return code;  // without its places database no page is known to be bookmarked
}

int RemoveUnkeptIcons(sqlite3* db, const std::string& places) {
  std::vector<std::string> pages;
  int code = ReadKeptPages(places, pages);
  if (code != SQLITE_OK) return code;
  std::vector<std::string> hosts;
  for (const std::string& page : pages)
    if (!HostPrefix(page).empty()) hosts.push_back(HostPrefix(page));
  code = FillTemporaryTable(db, "kept_pages", pages);
  if (code == SQLITE_OK) code = FillTemporaryTable(db, "kept_hosts", hosts);
  return code == SQLITE_OK ? RunSteps(db, kSteps) : code;
}

}  // namespace

InPlaceResult RemoveFirefoxFavicons(const std::string& path) {
  const std::string places = JoinPath(FolderOfPath(path), "places.sqlite");
  return CleanDatabase(path, {"moz_icons", "moz_pages_w_icons", "moz_icons_to_pages"},
                       [&](sqlite3* db) { return RemoveUnkeptIcons(db, places); });
}
