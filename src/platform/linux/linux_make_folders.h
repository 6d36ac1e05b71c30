// Making the user's own folders where they are missing.
#pragma once

#include <string>

// Makes `folder` and every missing folder above it, each with mode 0700 (links on the way are
// followed: these are folders of the user who runs); true when `folder` is a folder afterwards.
bool MakeFolders(const std::string& folder);
