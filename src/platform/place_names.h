// The names under which this system's desktop shows the places the cleaner empties, as
// English catalog keys (translated where they are shown).
#pragma once

// The place where deleted files wait: "Trash" on the freedesktop desktops.
const char* TrashPlaceName();
// The system's log files: "System logs".
const char* SystemLogPlaceName();

// The options' texts that name these places: the delete method that moves entries to the
// Trash and its hint, and the hints of emptying the Trash and of the system-log sweep.
struct OptionPlaceTexts {
  const char* moveToTrash;
  const char* moveToTrashHint;
  const char* emptyTrashHint;
  const char* systemLogHint;
};
const OptionPlaceTexts& PlaceTextsOfOptions();
