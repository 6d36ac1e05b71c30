/*
 * Gives the Windows names of the trash, the system log and their option texts, each marked with
 * GG_TEXT_NOOP.
 */
#include "platform/catalog_marker.h"
#include "platform/place_names.h"

const char* TrashPlaceName() { return GG_TEXT_NOOP("Recycle Bin"); }

const char* SystemLogPlaceName() { return GG_TEXT_NOOP("System log"); }

const OptionPlaceTexts& PlaceTextsOfOptions() {
  // Built once at first use, so the returned reference stays valid until the process ends.
  static const OptionPlaceTexts texts{
      GG_TEXT_NOOP("Move to recycle bin"), GG_TEXT_NOOP("Moves deleted files to recycle bin."),
      GG_TEXT_NOOP("Empties the Recycle Bin."), GG_TEXT_NOOP("Removes the Windows system log.")};
  return texts;
}
