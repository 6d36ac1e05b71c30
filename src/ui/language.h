// The interface language of the window program: the message catalogs of the program's own
// texts and Qt's translations of its standard texts, and how catalog problems reach the user.
// Window thread only; needs the application object.
#pragma once

#include <string>

// Makes `code` ("de", "fr_FR", "C", ...) the language of the program's texts and of Qt's
// standard texts (dialog buttons, input boxes; Qt's "qtbase_de_DE" falls back to
// "qtbase_de" by itself). The catalog is opened at once, so that a catalog that is not
// valid is reported here, in a message box, and not while a window is being built; its texts
// then stay English.
void SwitchLanguage(const std::string& code);

// From now on, the translation layer's problems (a catalog that is not UTF-8) are shown in
// message boxes.
void ShowTranslationProblemsInMessageBoxes();
