// Qt's own texts (standard dialog buttons, input boxes, context menus of text fields) in the
// interface language, from the Qt translations installed on the machine.
#pragma once

#include <string>

// Replaces Qt's translation with the one for `code` ("de", "fr_FR", ...: the full code,
// else its first two letters). No translation for the code leaves Qt's texts in English.
// Window thread only; needs the application object.
void InstallQtTranslations(const std::string& code);
