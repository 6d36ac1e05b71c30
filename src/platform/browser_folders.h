// Where the browsers keep their data on this system (Firefox, Opera up to version 12 and the
// Chromium family), which of them the
// desktop registers, and whether a browser is running on a profile. One implementation per
// operating system, each a table of the browsers' own folder names.
//
// Paths are absolute byte strings with the platform's separator; a folder below a base folder
// the system does not know is "" (and so never swept). Any thread may call these.
#pragma once

#include <string>
#include <vector>

// The five browser settings; a browser of the Chromium family is cleaned under Chrome's, or
// under Opera's for Opera.
enum class BrowserSetting { InternetExplorer, Firefox, Opera, Safari, Chrome };

// One place where a browser of the Chromium family may keep its data.
struct ChromiumInstall {
  const char* browser = "";  // the product's name, as the running-browser line shows it
  const char* id = "";       // a short name for listings, such as "chromium-snap"
  std::string userData;      // holds "Local State" and the profile folders
  std::string cache;         // holds one cache folder per profile; "" when there is none
  bool singleProfile = false;  // `userData` is itself the one profile (Opera)
};

// A browser's roaming folder (profiles, cookies, history) and its local folder (caches).
struct BrowserFolderPair {
  std::string roaming;
  std::string local;
};

// The places where Firefox may keep its profile list "profiles.ini" (roaming) and its caches
// (local), in the order they are tried; never empty.
std::vector<BrowserFolderPair> FirefoxLayouts();

// The folders of Opera up to version 12.
BrowserFolderPair OperaClassicFolders();

// Every known install of the Chromium-family browsers under `setting`, whether it exists or
// not, in a fixed order; none for a setting without such browsers.
std::vector<ChromiumInstall> ChromiumInstalls(BrowserSetting setting);

// Whether the system registers a browser under `setting` (on Linux a desktop entry naming a
// command; Internet Explorer and Safari never).
bool BrowserRegistered(BrowserSetting setting);

// The names of the profile folders that the browser's "Local State" file lists (the keys of
// profile.info_cache); none when the file is missing, not a regular file or not readable.
std::vector<std::string> ListedChromiumProfiles(const std::string& localStatePath);

// Whether a Chromium-family browser runs on the user-data folder `userData`: its
// "SingletonLock" names a live process of this host.
bool ChromiumProfileInUse(const std::string& userData);

// Whether Firefox runs on the profile folder `profile`: its "lock" link names a live process,
// or another process holds a lock on its ".parentlock".
bool FirefoxProfileInUse(const std::string& profile);
