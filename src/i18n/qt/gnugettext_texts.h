// The translatable texts of one object, as the window walk sees them, and how to read and
// write each of them. Window thread only.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

enum class TTextKind {
  Property,    // a string property
  Lines,       // a string property translated line by line (the plain text of text boxes)
  StringList,  // a string-list property, translated entry by entry
  TabText,     // the caption of tab `row` of a tab widget
  Header,      // the horizontal header caption of section `row` of an item model
  Item,        // the display text of the top-level item (`row`, `column`) of an item model
};

// One text of an object.
struct TTextSlot {
  TTextKind kind = TTextKind::Property;
  QByteArray property;  // the property's name for the three property kinds
  int row = 0;
  int column = 0;

  // The name the ignore rules use: the property's name, or "tabText", "headerData",
  // "itemData" for the indexed texts.
  QString Name() const;
};

// Every text of `object` that may be translated: writable string and string-list
// properties, tab captions, model header captions and top-level item texts. Texts that Qt
// derives from another text of the same object (an action's icon text and tool tip while
// they follow its text) are left out.
QVector<TTextSlot> TextSlotsOf(const QObject* object);

// The current value of the text; a string list as its entries joined by line feeds.
QString ReadText(const QObject* object, const TTextSlot& slot);

// Assigns `value` to the text. Returns false when the object refuses it; a tab, section or
// item that no longer exists is skipped and counts as written.
bool WriteText(QObject* object, const TTextSlot& slot, const QString& value);

// The translation of the English value `english` of a text of this kind: line by line for
// Lines and StringList (empty lines stay empty), else as a whole.
QString TranslateSlotValue(const TTextSlot& slot, const QString& english);

// The objects that the QObject* properties of `object` refer to (null references left out).
QVector<QObject*> ReferencedObjects(const QObject* object);

// Whether `child` only mirrors a text of its parent (a menu's own action, whose text is the
// menu's title), so the walk must not translate it on its own.
bool MirrorsParent(const QObject* child);
