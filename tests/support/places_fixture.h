// Firefox's places database as the browser writes it, made with SQLite: bookmarks and history
// in one file.
#pragma once

#include <string>

namespace sweepline::test {

// Creates the database at `path` (in WAL mode, as Firefox keeps it) holding:
//   place 1 https://bookmarked.example/  bookmarked ("Kept"), visited 3 times, an annotation
//   place 2 https://visited.example/a    history only, 2 visits, typed input, an annotation
//   place 3 https://visited.example/b    history only, 1 visit
//   place 4 https://keyword.example/?q=  a keyword's place ("k"), 1 visit
// with their origins, a folder annotation of the bookmark and page metadata of place 2.
void MakePlacesDatabase(const std::string& path);

// Opens the database at `path` and holds it locked the way a running Firefox does (exclusive
// locking, a write transaction open); for a HoldingChild, which keeps it until it is killed.
// False when that failed.
bool LockDatabaseAsBrowser(const std::string& path);

// The rows `sql` gives on the database at `path`: columns joined by "|", rows by "\n";
// "error: ..." when it fails.
std::string QueryRows(const std::string& path, const std::string& sql);

}  // namespace sweepline::test
