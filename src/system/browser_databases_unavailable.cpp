// The browsers' SQLite stores where the build has no SQLite (the Windows cross-build): each is
// left as it is.
#include "system/browser_databases.h"

InPlaceResult RemoveChromiumFavicons(const std::string&) {
  return InPlaceResult::SqliteUnavailable;
}

InPlaceResult RemoveFirefoxFavicons(const std::string&) {
  return InPlaceResult::SqliteUnavailable;
}

InPlaceResult RemoveChromiumFormHistory(const std::string&) {
  return InPlaceResult::SqliteUnavailable;
}

InPlaceResult RemoveFirefoxStorageOrigins(const std::string&) {
  return InPlaceResult::SqliteUnavailable;
}
