// The about box: the product's picture, name and version, the rights notice, the web-site
// and support links, the licence and the product information. Every product value comes
// from the branding values (GlobalVars, filled by the main window) and the application's
// title. One window made at start-up and reused; window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <string>

// Makes the box (hidden, owned by `owner`): fills its captions (the rights notice ends its
// year range with `year`, the title is `title` and the version) and translates it. A missing
// or unreadable "logo.png" leaves the picture empty; everything else is set up all the same.
void CreateFrmAbout(HWND owner, const std::string& title, int year);
// The box, or null before CreateFrmAbout.
HWND FrmAboutHandle();
// Shows the box modally, centred on the main window, on the page last chosen.
void ShowFrmAbout();
// Re-translates the box after a language switch; the filled captions keep their values.
void LocalizeFrmAbout();
// The year of the system clock.
int CurrentYear();
