// Firefox's history removed inside its database "places.sqlite", which holds the bookmarks
// too: deleting the file would lose every bookmark added since the browser's last backup.
#pragma once

#include <string>

#include "system/in_place_result.h"

// Removes, in one transaction, every visit, the typed-input history, the page metadata, and
// every place that no bookmark or keyword refers to (with the annotations and the origins
// left without a place); the places that stay lose their visit count and last visit date.
// Bookmarks, their places, their keywords and their annotations stay. Removed rows are
// overwritten in the file. A link at `path` itself is refused (Failed), a file that is no
// places database is Damaged, a database the browser holds is InUse; nothing is touched then.
// Never waits for a lock.
InPlaceResult RemoveFirefoxHistory(const std::string& path);
