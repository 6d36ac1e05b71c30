// Firefox's history removed inside its database "places.sqlite", which holds the bookmarks
// too: deleting the file would lose every bookmark added since the browser's last backup.
#pragma once

#include <string>

enum class HistoryCleanResult {
  Cleaned,  // the history is gone, the bookmarks stay
  InUse,    // the database is locked or busy (the browser has it open): nothing was touched
  Failed,   // not a history database, or it could not be changed: nothing was touched
  Unavailable,  // this system has no SQLite (Windows without winsqlite3.dll): nothing was touched
};

// Removes, in one transaction, every visit, the typed-input history, the page metadata, and
// every place that no bookmark or keyword refers to (with the annotations and the origins
// left without a place); the places that stay lose their visit count and last visit date.
// Bookmarks, their places, their keywords and their annotations stay. Removed rows are
// overwritten in the file. A link at `path` itself is refused. Never waits for a lock.
HistoryCleanResult RemoveFirefoxHistory(const std::string& path);
