// The language menu of both window programs: its items in their order, each with its language
// code, the name it shows, and which item a language checks. Each language is named in its own
// language ("Deutsch", "Français"), so that a user finds their language whatever the menu's
// language is; these names are never translated.
#pragma once

#include <array>
#include <cstddef>
#include <string>

struct TQKLanguageItem {
  const char* Name;  // the menu item's component name ("miDutch")
  const char* Code;  // its language code ("nl")
};

// The items of the language menu, in their order.
extern const std::array<TQKLanguageItem, 6> kLanguageItems;

// The index in kLanguageItems of the item that `code` checks: the item of exactly that code
// ("de"), "English" for any other code ("C", "es", "DE").
size_t CheckedLanguageItem(const std::string& code);

// The name of the language `code` ("nl", "en", "fr", "de", "ja", "tr") in that language,
// UTF-8; `code` itself for any other code.
std::string LanguageName(const std::string& code);
