/*
 * Supplies the display texts for the trash and system-log places and their options, each passed
 * through GG_TEXT_NOOP.
 */
#include "platform/catalog_marker.h"
#include "platform/place_names.h"

const char* TrashPlaceName() {
  return GG_TEXT_NOOP("Trash");
}

const char* SystemLogPlaceName() {
  return GG_TEXT_NOOP("System logs");
}

const OptionPlaceTexts& PlaceTextsOfOptions() {
  // A function-local static is built once, on first call, so the returned reference stays valid
  // for the program's life.
  static const OptionPlaceTexts texts{
      GG_TEXT_NOOP("Move to the Trash"),
      GG_TEXT_NOOP("Moves deleted files to the Trash, from where they can be restored."),
      GG_TEXT_NOOP("Empties the Trash."), GG_TEXT_NOOP("Removes old, rotated system logs.")};
  return texts;
}
