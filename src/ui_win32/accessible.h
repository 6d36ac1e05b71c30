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
#include <string>

// The name of `control` (null: the standard one, its caption or the label before it).
void SetAccessibleName(HWND control, const char* name);
// The description of `control` (null: none).
void SetAccessibleDescription(HWND control, const char* description);

// The rows of a list view with check boxes as items, each with its tick (checked or not) and
// the action that changes it ("Tick" or "Untick"), so that an unticked row reads as such.
struct TQKAccessibleRows {
  // The row's name (UTF-8); null: the text of its first cell.
  std::function<std::string(int row)> name;
  // A row for which it returns a text is unavailable (its tick can't be changed), and that
  // text (a catalog key) is its description; null: every row is available.
  std::function<const char*(int row)> whyGreyed;
  // The row's tick and a change of it, for a list view that holds no ticks of its own (owner
  // data); null: the list view's check boxes.
  std::function<bool(int row)> ticked;
  std::function<void(int row, bool ticked)> tick;
};
void SetAccessibleRows(HWND list, TQKAccessibleRows rows);

// Tells screen readers that the names and descriptions given here have changed (after a
// language switch), for every control of this thread's windows that has them.
void AnnounceAccessibleTexts();
