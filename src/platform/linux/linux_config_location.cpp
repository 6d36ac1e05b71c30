#include "platform/config_location.h"

// Programs on Linux keep their settings in the user's settings folder only.
std::string ConfigFolderBesideProgram() { return std::string(); }

const char* UserConfigFolderName() { return "sweepline"; }
