// File-system labels from the mount table and udev's /dev/disk/by-label links, without
// opening any device.
#pragma once

#include <string>

// The label of the file system mounted at `root`, given the text of a mountinfo file
// (proc(5)) and a folder of by-label links: the name of the link in `byLabelFolder` that
// leads to the same device as the source of the last mount at `root`, with udev's "\xHH"
// escapes decoded. Empty when `root` isn't mounted, its source isn't a device path, or no link
// leads to it.
std::string VolumeLabelIn(const std::string& root, const std::string& mountInfo,
                          const std::string& byLabelFolder);
