// Chromium's "Favicons" cleaned inside: the icons of bookmarked pages stay.
#include <vector>

#include "platform/path_text.h"
#include "system/bookmarked_pages.h"
#include "system/browser_databases.h"
#include "system/sqlite_cleaning.h"

namespace {

// The steps run in this order: first the mappings of pages that are not kept go, then the icons
// that no remaining mapping uses, then the bitmaps of icons that no longer exist.
const std::vector<SqliteStep> kSteps = {
    {nullptr, nullptr,
     "DELETE FROM icon_mapping WHERE page_url NOT IN (SELECT value FROM temp.kept_pages)"},
    {nullptr, nullptr,
     "DELETE FROM favicons WHERE id NOT IN "
     "(SELECT icon_id FROM icon_mapping WHERE icon_id IS NOT NULL)"},
    {"favicon_bitmaps", nullptr,
     "DELETE FROM favicon_bitmaps WHERE icon_id NOT IN (SELECT id FROM favicons)"},
};

}  // namespace

InPlaceResult RemoveChromiumFavicons(const std::string& path) {
  std::vector<std::string> bookmarked;
  // The bookmark files sit in the same profile folder as the database. If they cannot be read,
  // nothing is deleted, because otherwise every icon would look unkept.
  if (!ChromiumBookmarkedPages(FolderOfPath(path), bookmarked)) return InPlaceResult::Damaged;
  return CleanDatabase(path, {"icon_mapping", "favicons"}, [&](sqlite3* db) {
    // The kept pages go into a temporary table so that the first step can test membership in SQL.
    // A failure code returns before any step runs.
    const int code = FillTemporaryTable(db, "kept_pages", bookmarked);
    return code == SQLITE_OK ? RunSteps(db, kSteps) : code;
  });
}
