// The pages a Chromium-family profile keeps as bookmarks, read from its JSON bookmark files.
#pragma once

#include <string>
#include <vector>

// Appends to `urls` the address of every bookmark that the profile folder `profile` keeps in
// "Bookmarks" and "Account Bookmarks". A missing file holds none; false when one of them is
// there but is no regular file, cannot be read or does not parse.
bool ChromiumBookmarkedPages(const std::string& profile, std::vector<std::string>& urls);
