// The browsers' stores that are cleaned inside, made with SQLite and as JSON the way the
// browsers write them, each holding traces of "visited.example" beside what the user keeps
// (pages of "bookmarked.example").
#pragma once

#include <string>

namespace sweepline::test {

// Chromium's "Favicons" at `path`: icons of https://bookmarked.example/ (own icon) and of
// https://bookmarked.example/deep (an icon it shares with https://visited.example/b), and of
// https://visited.example/a (own icon), each with a picture.
void MakeChromiumFavicons(const std::string& path);

// Chromium's "Bookmarks" in the folder `profile`: https://bookmarked.example/ on the bar and
// https://bookmarked.example/deep in a folder below "other".
void MakeChromiumBookmarks(const std::string& profile);

// Chromium's "Web Data" at `path`: two form history entries typed on visited.example, a saved
// address, a payment card and a search engine.
void MakeChromiumWebData(const std::string& path);

// Firefox's "favicons.sqlite" at `path` (WAL, as Firefox keeps it), for the places of
// MakePlacesDatabase: an icon and the host's own "/favicon.ico" for the bookmarked page, an
// icon for the keyword's page, and for https://visited.example/a its own icon and its host's.
void MakeFirefoxFavicons(const std::string& path);

// Firefox's "storage.sqlite" at `path`: the storage's list of origins, valid, with
// https://visited.example and an extension's origin.
void MakeFirefoxStorage(const std::string& path);

// Firefox's "permissions.sqlite" at `path`: permissions the user granted (granted.example) and
// refused (refused.example); those Firefox gave by itself, for visited.example and for its
// storage inside granted.example, also in the old table of hosts; and the times of the user's
// interactions with both sites.
void MakeFirefoxPermissions(const std::string& path);

}  // namespace sweepline::test
