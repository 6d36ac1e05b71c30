// Firefox's history database where the build has no SQLite (the Windows cross-build): it is
// left as it is.
#include "system/places_history.h"

InPlaceResult RemoveFirefoxHistory(const std::string&) { return InPlaceResult::SqliteUnavailable; }
