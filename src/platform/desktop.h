// The desktop's services: file-system labels, the properties window of a file, and opening
// documents and links with the program the desktop chooses. Nothing here reports why it
// failed: what the desktop can't do is left undone. Any thread may call these; none waits
// for the program it starts.
#pragma once

#include <string>

// The label of the file system mounted at `root` (a drive root such as "/" or "/media/usb");
// empty when it has none or the machine can't tell.
std::string VolumeLabel(const std::string& root);

// Opens the desktop's properties window of the file or folder `path`: the shell's
// properties sheet on Windows; elsewhere the file manager, asked over the session bus
// (org.freedesktop.FileManager1), shows its properties window. Waits for nothing
// but the bus's own short answers. False when the desktop offers no such window.
bool ShowItemProperties(const std::string& path);

// Opens `target` (a web or mail address, or a file) with the program the desktop chooses for
// it. Returns at once.
void OpenWithDesktop(const std::string& target);
