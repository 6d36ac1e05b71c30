// The SQLite stores of the browsers that hold traces of visited sites beside what the user
// keeps, each cleaned inside in one transaction with the removed rows overwritten. Each
// refuses a link at its path and never waits for the browser's lock.
#pragma once

#include <string>

#include "system/in_place_result.h"

// Chromium's "Favicons": every page's icon goes but those of the pages the profile's bookmark
// files (beside it) keep, with the icons and pictures they use. Damaged, and nothing changes,
// when the bookmark files cannot be read.
InPlaceResult RemoveChromiumFavicons(const std::string& path);

// Firefox's "favicons.sqlite": the same, with the bookmarked and keyword pages of the
// "places.sqlite" beside it; the site icons of their hosts ("/favicon.ico") stay too.
// Nothing changes when that database is missing, in use or cannot be read.
InPlaceResult RemoveFirefoxFavicons(const std::string& path);

// Chromium's "Web Data": the form history (what was typed into the fields of pages) goes;
// saved addresses, payment data and search engines stay.
InPlaceResult RemoveChromiumFormHistory(const std::string& path);

// Firefox's "storage.sqlite": the rows of web sites go from its list of origins, and the list
// is marked for the browser to build again from the storage folders; the extensions' rows and
// the storage's version stay.
InPlaceResult RemoveFirefoxStorageOrigins(const std::string& path);

// Firefox's "permissions.sqlite": the permissions the browser gave sites by itself (the sites
// the user interacted with, the storage one site may use inside another) and the times of the
// user's interactions go; the permissions the user granted or refused stay.
InPlaceResult RemoveFirefoxBrowserPermissions(const std::string& path);
