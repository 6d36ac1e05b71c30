// What the program itself keeps in the temporary folder while it runs, when the desktop gives
// it no runtime folder (XDG_RUNTIME_DIR unset, as under a plain sudo): the per-user folder of
// its single-instance lock and socket, and the toolkit's runtime folder. The temporary-folder
// sweep never takes these, whatever the configuration says.
#pragma once

#include "engine/qk_types.h"

// The per-user folder below the temporary folder: this prefix followed by the user id.
inline constexpr char kOwnRuntimeFolderPrefix[] = "sweepline-";

// Masks of the entries at the top of a temporary folder that the sweep leaves alone.
inline TStringList OwnTempEntries() {
  return {std::string(kOwnRuntimeFolderPrefix) + "*",  // lock and socket of the single instance
          "runtime-*"};                                 // Qt's runtime folder of each user
}
