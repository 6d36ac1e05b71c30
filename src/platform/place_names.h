// The names under which this system's desktop shows the places the cleaner empties, as
// English catalog keys (translated where they are shown).
#pragma once

// The place where deleted files wait: "Trash" on the freedesktop desktops.
const char* TrashPlaceName();
// The system's log files: "System logs".
const char* SystemLogPlaceName();
