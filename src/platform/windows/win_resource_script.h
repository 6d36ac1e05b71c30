// The Windows definitions a resource script needs (window and control styles, common
// control classes, resource types), for the .rc files of the window program: the resource
// compiler reaches the system headers only through this file.
#pragma once

#include <windows.h>
#include <commctrl.h>
