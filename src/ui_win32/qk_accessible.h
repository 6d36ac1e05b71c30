// What a screen reader hears of a control beyond what the system's standard accessible object
// reads from the control itself: a name where the control shows none (or shares its caption
// with another control), a description, and for a list view with greyed rows, each row with
// its text, tick, selection and whether it can be changed. The control answers WM_GETOBJECT
// with an object that asks the control's own object (or the system's standard one) for
// everything else. Texts are English catalog
// keys, translated whenever a screen reader asks, so they follow a language switch.
// Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <functional>

// The name of `control` (null: the standard one, its caption or the label before it).
void SetAccessibleName(HWND control, const char* name);
// The description of `control` (null: none).
void SetAccessibleDescription(HWND control, const char* description);

// The rows of the list view `list` as items: a row for which `whyGreyed` returns a text is
// unavailable, and that text (a catalog key) is its description.
using TQKGreyedRow = std::function<const char*(int row)>;
void SetAccessibleRows(HWND list, TQKGreyedRow whyGreyed);

// Tells screen readers that the names and descriptions given here have changed (after a
// language switch), for every control of this thread's windows that has them.
void AnnounceAccessibleTexts();
