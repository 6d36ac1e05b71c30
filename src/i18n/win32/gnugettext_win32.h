// Translating whole Win32 windows: every text a window shows is looked up in the message
// catalog of the current language, and the English originals are recorded so that a later
// language switch re-translates the window from them.
//
// The walk reaches the window's caption and menu (every item, submenus included), and each
// descendant control: the captions of buttons, group boxes, labels and links, the column
// captions of list views, the tab captions of tab controls, and line by line the text of
// read-only text boxes. A menu caption's shortcut after a tab ("Help Content\tF1") is kept
// as it is. Controls that carry their own translation (a child dialog translated on its own)
// are left to it. Text boxes the user types into, list items and status bars hold data: they
// are not walked. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <string>

// The translation of `text` (TranslateText) as a wide text.
std::wstring TranslateWide(const std::wstring& text);
std::wstring TranslateWide(const char* text);

// First translation of `window`: translates every text of the walk and records the English
// values; the record lives until the window is destroyed. A window translated before into
// another language is left unchanged and an "Error" message box is shown. Uses up the
// TP_Ignore list of `window`.
void TranslateComponent(HWND window);

// Translates a window that TranslateComponent has translated into the current language, from
// the recorded English values. Nothing happens when the language has not changed since the
// window's last translation. Throws EGGProgrammingError when `window` has no record.
void RetranslateComponent(HWND window);

// Excludes from the next TranslateComponent of `window` the control or menu item with the
// identifier `id` (all its texts).
void TP_Ignore(HWND window, int id);

// The language of the window's last translation, or "" when it has not been translated.
std::string LastLanguageOf(HWND window);
