// Translating whole windows: every text a window shows is looked up in the message catalog
// of the current language, and the English originals are recorded so that a later language
// switch re-translates the window from them.
//
// The walk goes breadth first over the objects a window owns (its QObject children, and
// objects that its QObject* properties refer to) and translates their texts: string
// properties (window titles, texts, titles, status tips, tool tips, ...), string-list
// properties, line by line the plain text of text boxes, tab captions, and the header
// captions and top-level items of item models (list items, combo items, column captions).
// Objects whose names begin with "qt_" are Qt's own inner parts: they are passed through,
// not translated. Everything here runs on the window thread only.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

#include "i18n/gnugettext.h"

// A text of a window that can't be read or written during the walk.
class EGGComponentError : public std::runtime_error {
 public:
  explicit EGGComponentError(const std::string& text) : std::runtime_error(text) {}
};

// The translation of `text` in the current language (TranslateText), with the line breaks
// Qt uses (line feeds only). The second form takes a UTF-8 literal (the catalogs' text
// extraction finds the literals of both forms).
QString TranslateQString(const QString& text);
QString TranslateQString(const char* text);

// First translation of `window`: translates every text of the walk, records the English
// values, and inserts the window's marker (a child object named "GNUgettextMarker"). A window
// that carries a marker already, translated into another language, is left unchanged and
// an "Error" message box is shown. Uses up the ignore list of TP_Ignore for this window.
// Throws EGGComponentError when a text can't be written.
void TranslateComponent(QObject* window);

// Translates a window that TranslateComponent has translated into the current language, from
// the recorded English values. Nothing happens when the language has not changed since the
// window's last translation. Throws EGGProgrammingError when `window` has no marker.
void RetranslateComponent(QObject* window);

// Excludes from the next TranslateComponent of `window` the object named `name` (with all
// its texts and the objects below it), or one text when `name` is "objectName.property"
// (for example "N1.text"). Compared without regard to case.
void TP_Ignore(QObject* window, const QString& name);

// From now on, `property` is not translated on objects of class `cls` or its descendants.
void TP_GlobalIgnoreClassProperty(const QMetaObject& cls, const QString& property);

// From now on, objects of class `cls` and its descendants are not translated at all. Throws
// EGGProgrammingError when `cls` is on the class list already.
void TP_GlobalIgnoreWholeClass(const QMetaObject& cls);

// The language of the window's last translation, or "" when it has not been translated.
QString LastLanguageOf(const QObject* window);
