// The desktop's services: file-system labels, the file manager, and opening documents and
// links with the program the desktop chooses. Nothing here reports a failure: what the desktop
// can't do is left undone. Any thread may call these; none blocks its caller.
#pragma once

#include <string>

// The label of the file system mounted at `root` (a drive root such as "/" or "/media/usb");
// empty when it has none or the machine can't tell.
std::string VolumeLabel(const std::string& root);

// Shows `path` selected in the folder that holds it, in the desktop's file manager (its
// "show items" service, else the folder opened as a document). Returns at once.
void ShowInFileManager(const std::string& path);

// Opens `target` (a web or mail address, or a file) with the program the desktop chooses for
// it. Returns at once.
void OpenWithDesktop(const std::string& target);
