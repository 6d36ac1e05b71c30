// The interface language of the window program, and how catalog problems reach the user.
// Window thread only.
#pragma once

#include <string>

// Makes `code` ("de", "fr_FR", "C", ...) the language of the program's texts. The catalog is
// opened at once, so that a catalog that is not valid is reported here, in a message box, and
// not while a window is being built; its texts then stay English.
void SwitchLanguage(const std::string& code);

// From now on, the translation layer's problems (a catalog that is not UTF-8) are shown in
// message boxes.
void ShowTranslationProblemsInMessageBoxes();
