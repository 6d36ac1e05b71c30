// The mark of a text for the message catalogs, for code that can't look it up itself: below
// every layer, so that the system's own place names can be marked too. No includes.
#pragma once

// Marks an English text for the catalogs where the code can't look it up itself (it is shown
// when no translation can be in force).
#define GG_TEXT_NOOP(text) text
