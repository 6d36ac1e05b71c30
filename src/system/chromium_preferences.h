// The traces of visited sites in a Chromium-family profile's "Preferences" (a JSON file that
// also holds every setting of the user): how much each site was used, what sites told the
// browser about themselves, and the network's notes about servers.
#pragma once

#include <string>

#include "system/in_place_result.h"

// Removes those traces from the "Preferences" file at `path`; the sites' permissions that the
// user granted or refused, zoom levels and every other setting stay as they are. The file is
// parsed as JSON and written anew through a temporary file renamed over it. Nothing changes
// when the browser runs on the profile (InUse), when `path` is a link or no regular file
// (Failed), or when the file does not parse (Damaged). Cleaned without a write when it holds
// no trace.
InPlaceResult RemoveChromiumSiteTraces(const std::string& path);
