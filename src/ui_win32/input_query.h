// A small modal box that asks for one line of text: a title, a prompt, a one-line edit field
// holding an empty text, OK and Cancel (the template "InputQuery"). Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <string>

// Asks for a text over `owner`; the title and the prompt are English catalog keys. The empty
// text when cancelled.
std::string InputQuery(HWND owner, const char* title, const char* prompt);

// The box while it is open, or null.
HWND InputQueryHandle();
