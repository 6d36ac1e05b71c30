// What cleaning a browser store inside came to.
#pragma once

enum class InPlaceResult {
  Cleaned,            // what names visited sites is gone, the rest stays
  InUse,              // the browser has it open or runs: nothing was touched
  Damaged,            // it does not read as the store it should be: nothing was touched
  Failed,             // it could not be changed: nothing was touched
  SqliteUnavailable,  // the system has no SQLite to open it with: nothing was touched
};
