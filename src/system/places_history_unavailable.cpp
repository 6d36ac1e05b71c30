// Firefox's history database where the build has no SQLite (the Windows cross-build): it is
// left as it is, as any database that cannot be changed is.
#include "system/places_history.h"

HistoryCleanResult RemoveFirefoxHistory(const std::string&) { return HistoryCleanResult::Failed; }
