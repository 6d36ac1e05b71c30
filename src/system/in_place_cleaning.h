// The browser stores that are cleaned inside rather than deleted, because they also hold what
// the user keeps: the history databases beside the bookmarks, the favicons of bookmarked
// pages, the form history beside saved addresses and payment data, the permissions Firefox gave
// sites by itself beside those the user decided, and the site traces in a Chromium profile's
// preferences.
#pragma once

#include <string>

#include "system/in_place_result.h"

// Cleans the store at `path` as its file name says; Failed for a name it does not know.
InPlaceResult CleanInPlace(const std::string& path);
