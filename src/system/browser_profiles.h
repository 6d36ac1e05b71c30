// The profiles of the browsers: Firefox's list of profiles, and the profile folders of a
// Chromium-family browser's user-data folder.
#pragma once

#include <string>
#include <vector>

#include "platform/browser_folders.h"

// One profile of Firefox's "profiles.ini": its section's "Path" (with "/" as separator) and
// whether that is relative to the folder of the list.
struct FirefoxProfileEntry {
  std::string path;
  bool relative = true;
};

// The profiles of the list at `iniPath`, from section Profile0 on, up to the first section
// without a "Path" (section and key names in any letter case). "IsRelative" is read as a
// decimal integer, non-zero for true; when it is absent or not such a number the profile is
// relative. None when the list is missing or not a regular file.
std::vector<FirefoxProfileEntry> FirefoxProfileEntries(const std::string& iniPath);

// The profile folders of the Chromium-family user-data folder `userData`, by their names:
// "Default", then every "Profile <n>", then the ones its "Local State" lists; each once, only
// those that are folders, and never a name that could leave `userData` ("", ".", "..", or one
// with a separator).
std::vector<std::string> ChromiumProfileFolders(const std::string& userData);

// One profile of a Chromium-family install: its folder, and the folder that holds its cache
// (which may not exist; "" when the install has no cache folder).
struct ChromiumProfile {
  std::string folder;
  std::string cache;
};

// The profiles of `install` that exist: the user-data folder itself for a single-profile
// install, else its ChromiumProfileFolders.
std::vector<ChromiumProfile> ChromiumProfilesOf(const ChromiumInstall& install);
