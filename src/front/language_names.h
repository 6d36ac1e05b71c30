// The names of the interface languages as the language menus of both window programs show
// them: each in its own language ("Deutsch", "Français"), so that a user finds their language
// whatever the menu's language is. These names are never translated.
#pragma once

#include <string>

// The name of the language `code` ("nl", "en", "fr", "de", "ja", "tr") in that language,
// UTF-8; `code` itself for any other code.
std::string LanguageName(const std::string& code);
