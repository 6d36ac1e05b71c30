/*
 * Lists the texts of a Qt object and reads, writes and translates them slot by slot. TextSlotsOf
 * gathers writable string and string-list properties through the meta-object, then tab captions
 * and model header and item texts. The window walk reads each slot with ReadText, translates it
 * with TranslateSlotValue and stores the result with WriteText; a retranslation repeats the last
 * two steps from the English value. A slot's kind decides which cast ReadText and WriteText make,
 * so a slot must only be used on the object it was listed for.
 */
#include "i18n/qt/gnugettext_texts.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QMenu>
#include <QMetaProperty>
#include <QTabWidget>

#include "i18n/qt/gnugettext_qt.h"

namespace {

// Only plainText of QTextEdit and QPlainTextEdit goes line by line; every other string property is
// translated whole.
bool IsLineWise(const QObject* object, const QMetaProperty& property) {
  return qstrcmp(property.name(), "plainText") == 0 &&
         (object->inherits("QTextEdit") || object->inherits("QPlainTextEdit"));
}

// An action's icon text and tool tip follow its text until they are set on their own: a
// fresh action with the same text tells whether `value` is still the derived one.
bool IsDerivedActionText(const QObject* object, const QMetaProperty& property,
                         const QString& value) {
  const auto* action = qobject_cast<const QAction*>(object);
  if (action == nullptr) return false;
  // The probe has only the text set, so its iconText and toolTip are the values Qt derives from
  // that text.
  QAction probe;
  probe.setText(action->text());
  if (qstrcmp(property.name(), "iconText") == 0) return value == probe.iconText();
  if (qstrcmp(property.name(), "toolTip") == 0) return value == probe.toolTip();
  return false;
}

void AddPropertySlots(const QObject* object, QVector<TTextSlot>& texts) {
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    // Read-only properties are left out, because a translation could not be written back to them.
    if (!property.isWritable()) continue;
    const int type = property.metaType().id();
    TTextSlot slot;
    slot.property = property.name();
    if (type == QMetaType::QStringList) {
      slot.kind = TTextKind::StringList;
    } else if (type == QMetaType::QString) {
      // Only an action's iconText and toolTip can be skipped here; any other string property goes
      // on.
      if (IsDerivedActionText(object, property, property.read(object).toString())) continue;
      slot.kind = IsLineWise(object, property) ? TTextKind::Lines : TTextKind::Property;
    } else {
      continue;
    }
    texts.push_back(slot);
  }
}

void AddTabSlots(const QObject* object, QVector<TTextSlot>& texts) {
  const auto* tabs = qobject_cast<const QTabWidget*>(object);
  if (tabs == nullptr) return;
  // The tab index travels in row.
  for (int i = 0; i < tabs->count(); ++i) texts.push_back({TTextKind::TabText, {}, i, 0});
}

void AddModelSlots(const QObject* object, QVector<TTextSlot>& texts) {
  const auto* model = qobject_cast<const QAbstractItemModel*>(object);
  if (model == nullptr) return;
  const int columns = model->columnCount();
  // Header slots keep the section in row. Items use row and column of a top-level index and are
  // counted now, so a model that shrinks later is handled in WriteText.
  for (int c = 0; c < columns; ++c) texts.push_back({TTextKind::Header, {}, c, 0});
  const int rows = model->rowCount();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) texts.push_back({TTextKind::Item, {}, r, c});
}

QString TranslateLines(const QString& english) {
  // "Open\n\nSave" translates "Open" and "Save" and keeps the empty middle line, so the number of
  // lines stays the same.
  QStringList lines = english.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (!line.isEmpty()) line = TranslateQString(line);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString TTextSlot::Name() const {
  switch (kind) {
    case TTextKind::TabText: return QStringLiteral("tabText");
    case TTextKind::Header: return QStringLiteral("headerData");
    case TTextKind::Item: return QStringLiteral("itemData");
    default: return QString::fromLatin1(property);
  }
}

QVector<TTextSlot> TextSlotsOf(const QObject* object) {
  QVector<TTextSlot> texts;
  AddPropertySlots(object, texts);
  AddTabSlots(object, texts);
  AddModelSlots(object, texts);
  return texts;
}

QString ReadText(const QObject* object, const TTextSlot& slot) {
  switch (slot.kind) {
    case TTextKind::StringList:
      // A string list comes back as one text with its entries joined by line feeds; TranslateLines
      // and WriteText split it again.
      return object->property(slot.property.constData()).toStringList().join(QLatin1Char('\n'));
    case TTextKind::TabText: return static_cast<const QTabWidget*>(object)->tabText(slot.row);
    case TTextKind::Header: {
      const QVariant value = static_cast<const QAbstractItemModel*>(object)->headerData(
          slot.row, Qt::Horizontal, Qt::DisplayRole);
      // Non-string data such as numbers reads as empty, and the walk skips empty values.
      return value.typeId() == QMetaType::QString ? value.toString() : QString();
    }
    case TTextKind::Item: {
      const auto* model = static_cast<const QAbstractItemModel*>(object);
      const QVariant value = model->data(model->index(slot.row, slot.column), Qt::DisplayRole);
      return value.typeId() == QMetaType::QString ? value.toString() : QString();
    }
    default: return object->property(slot.property.constData()).toString();
  }
}

bool WriteText(QObject* object, const TTextSlot& slot, const QString& value) {
  switch (slot.kind) {
    case TTextKind::StringList:
      // Splitting on line feeds turns the text back into list entries, undoing ReadText's join.
      return object->setProperty(slot.property.constData(), value.split(QLatin1Char('\n')));
    case TTextKind::TabText: {
      auto* tabs = static_cast<QTabWidget*>(object);
      if (slot.row < tabs->count()) tabs->setTabText(slot.row, value);
      return true;
    }
    case TTextKind::Header: {
      auto* model = static_cast<QAbstractItemModel*>(object);
      return slot.row >= model->columnCount() ||
             model->setHeaderData(slot.row, Qt::Horizontal, value, Qt::DisplayRole);
    }
    case TTextKind::Item: {
      auto* model = static_cast<QAbstractItemModel*>(object);
      const QModelIndex index = model->index(slot.row, slot.column);
      return !index.isValid() || model->setData(index, value, Qt::DisplayRole);
    }
    default: return object->setProperty(slot.property.constData(), value);
  }
}

QString TranslateSlotValue(const TTextSlot& slot, const QString& english) {
  if (slot.kind == TTextKind::Lines || slot.kind == TTextKind::StringList)
    return TranslateLines(english);
  return TranslateQString(english);
}

// Reads only properties whose type is flagged as a pointer to a QObject and returns each non-null
// value in property order. This lets the walk reach objects that are not among the window's
// children.
QVector<QObject*> ReferencedObjects(const QObject* object) {
  QVector<QObject*> objects;
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (!(property.metaType().flags() & QMetaType::PointerToQObject)) continue;
    if (QObject* referenced = property.read(object).value<QObject*>())
      objects.push_back(referenced);
  }
  return objects;
}

bool MirrorsParent(const QObject* child) {
  // True only when the parent is a menu and the child is that menu's own menuAction.
  const auto* menu = qobject_cast<const QMenu*>(child->parent());
  return menu != nullptr && menu->menuAction() == child;
}
