// The names a screen reader hears for the controls of the program's windows that show no name
// of their own (lists, the filters, the tab controls, the licence), show an address (the
// links, named by the labels above them) or share their caption with another control (the
// Add and Remove buttons of the mask lists). Every other control is named
// by its caption, a one-line input by the label before it. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

// Gives each control of `window` that has a name of this kind its name.
void NameAccessibleControls(HWND window);
