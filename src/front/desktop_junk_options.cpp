/*
 * Keeps the desktop junk options as a fixed table and decides, from this system's detected junk
 * layout, which of them the options dialogs show.
 */
#include "front/desktop_junk_options.h"

#include "engine/qk_types.h"
#include "platform/catalog_marker.h"
#include "platform/system_locations.h"

// Captions and hints are only marked for the catalogs here and stay English keys; they are
// translated where they are shown.
const TQKDesktopJunkOption kDesktopJunkOptions[4] = {
    {GG_TEXT_NOOP("Journal archives"),
     GG_TEXT_NOOP("Removes archived and damaged journal files of the system log, never the "
                  "journals in use."),
     "AdditionalOptions.JournalArchives", grJournalArchives},
    {GG_TEXT_NOOP("Thumbnails"),
     GG_TEXT_NOOP("Removes old thumbnails of pictures and documents; they are made again when "
                  "needed."),
     "AdditionalOptions.Thumbnails", grThumbnails},
    {GG_TEXT_NOOP("Crash reports"),
     GG_TEXT_NOOP("Removes old crash reports and memory dumps of programs that stopped "
                  "unexpectedly."),
     "AdditionalOptions.CrashReports", grCrashReports},
    {GG_TEXT_NOOP("Application caches"),
     GG_TEXT_NOOP("Removes old caches of applications, except those on the keep-list and those "
                  "in use."),
     "AdditionalOptions.ApplicationCaches", grApplicationCaches},
};

// Journal archives need at least one journal folder and application caches need the layout's flag;
// thumbnails and crash reports are always offered.
bool Applies(const TQKDesktopJunkOption& option) {
  const DesktopJunkLayout& layout = DesktopJunk();
  if (option.group == grJournalArchives) return !layout.journalFolders.empty();
  if (option.group == grApplicationCaches) return layout.applicationCaches;
  return true;
}
