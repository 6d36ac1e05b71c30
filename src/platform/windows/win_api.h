// The Windows API the window program builds on: windows and messages, the common controls,
// the rich edit control, visual styles, the shell, COM, accessibility and the imaging
// component. The window program's files include this header rather than the system's, in
// this order (the common controls and the shell need the base declarations first).
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>
#include <richedit.h>
#include <shellapi.h>
#include <shlobj.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <wincodec.h>
