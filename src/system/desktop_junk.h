// The places of the desktop's own junk on this machine: the journal folders, the thumbnail
// cache, the crash reports of the system and of the browsers, and the applications' cache
// folder. Asked of the machine afresh every time; a place the machine does not have is "".
#pragma once

#include <string>
#include <vector>

struct DesktopJunkPlaces {
  std::vector<std::string> journals;  // each holds one folder of journal files per machine
  std::string thumbnails;
  std::vector<const char*> thumbnailPatterns;  // the names that go there; none: every file
  std::vector<std::string> crashReports;       // every file below each is a crash report
  std::string applicationCaches;  // the applications' cache folder; "" where it is not swept
  // The names in applicationCaches whose contents other sweeps take: the thumbnail cache and
  // the browsers' caches.
  std::vector<std::string> cachesSweptElsewhere;
};

DesktopJunkPlaces DesktopJunkPlacesNow();
