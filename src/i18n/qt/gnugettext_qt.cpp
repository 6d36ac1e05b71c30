#include "i18n/qt/gnugettext_qt.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <deque>
#include <memory>
#include <vector>

#include "i18n/gnugettext.h"
#include "i18n/qt/gnugettext_marker.h"

namespace {

// A class and the upper-cased names of the texts not translated on it and its descendants;
// no names means that its objects are not translated at all.
struct TClassMode {
  const QMetaObject* cls;
  QSet<QString> ignored;
};

// Object names are never translated; neither are the style sheets and the texts Qt keeps
// twice (the rich text of a text box and of its inner editor beside the plain text, a combo
// box's current text beside its items, a line edit's input mask, which is a format).
std::vector<TClassMode> BuiltInClassModes() {
  return {{&QObject::staticMetaObject,
           {QStringLiteral("OBJECTNAME"), QStringLiteral("HTML"), QStringLiteral("MARKDOWN")}},
          {&QWidget::staticMetaObject, {QStringLiteral("STYLESHEET")}},
          {&QComboBox::staticMetaObject, {QStringLiteral("CURRENTTEXT")}},
          {&QLineEdit::staticMetaObject, {QStringLiteral("INPUTMASK")}}};
}

std::vector<TClassMode>& ClassModes() {
  static std::vector<TClassMode> modes = BuiltInClassModes();
  return modes;
}

// TP_Ignore entries per window, waiting for its TranslateComponent.
QHash<const QObject*, QSet<QString>>& PendingIgnores() {
  static QHash<const QObject*, QSet<QString>> ignores;
  return ignores;
}

QString CurrentLanguage() {
  return QString::fromStdString(DefaultInstance().GetCurrentLanguage());
}

// The upper-cased names of the texts not translated on `object`; false when the object is
// not translated at all.
bool IgnoredTextsOf(const QObject* object, QSet<QString>& ignored) {
  for (const TClassMode& mode : ClassModes()) {
    if (!object->metaObject()->inherits(mode.cls)) continue;
    if (mode.ignored.isEmpty()) return false;
    ignored.unite(mode.ignored);
  }
  return true;
}

std::string ComponentErrorText(const QObject* object, const QString& property) {
  const QString text =
      QStringLiteral(
          "Property cannot be translated.\nAdd TP_GlobalIgnoreClassProperty(%1,'%2') "
          "to your source code or use\nTP_Ignore (self,'.%2') to prevent this "
          "message.\nReason: the value was not accepted")
          .arg(QString::fromLatin1(object->metaObject()->className()), property);
  return text.toStdString();
}

// Translates the texts of one object and records their English values.
void TranslateObject(QObject* object, const QString& path, const QSet<QString>& classIgnored,
                     const QSet<QString>& windowIgnored, TTP_Retranslator& recorder) {
  struct Pending {
    TTextSlot slot;
    QString english;
  };
  std::vector<Pending> texts;  // read them all first: writing one may change another
  for (const TTextSlot& slot : TextSlotsOf(object)) {
    const QString name = slot.Name().toUpper();
    if (classIgnored.contains(name) || windowIgnored.contains(path + QLatin1Char('.') + name))
      continue;
    QString value = ReadText(object, slot);
    if (!value.isEmpty()) texts.push_back({slot, std::move(value)});
  }
  for (const Pending& text : texts) {
    recorder.Add(object, text.slot, text.english);
    const QString translated = TranslateSlotValue(text.slot, text.english);
    if (translated != text.english && !WriteText(object, text.slot, translated))
      throw EGGComponentError(ComponentErrorText(object, text.slot.Name()));
  }
}

bool IsQtInnerPart(const QObject* object) {
  return object->objectName().startsWith(QLatin1String("qt_"));
}

// The walk: breadth first over the objects reachable from `window`.
void Walk(QObject* window, const QSet<QString>& windowIgnored, TTP_Retranslator& recorder) {
  struct Queued {
    QObject* object;
    QString path;
  };
  std::deque<Queued> queue{{window, QString()}};
  QSet<const QObject*> visited;
  while (!queue.empty()) {
    const Queued current = queue.front();
    queue.pop_front();
    if (visited.contains(current.object)) continue;
    visited.insert(current.object);
    QSet<QString> classIgnored;
    if (!IgnoredTextsOf(current.object, classIgnored)) continue;
    if (!IsQtInnerPart(current.object))
      TranslateObject(current.object, current.path, classIgnored, windowIgnored, recorder);
    for (QObject* referenced : ReferencedObjects(current.object))
      if (MarkerOf(referenced) == nullptr) queue.push_back({referenced, QString()});
    for (QObject* child : current.object->children()) {
      const QString name = child->objectName().toUpper();
      if (windowIgnored.contains(name) || MarkerOf(child) != nullptr || MirrorsParent(child))
        continue;
      queue.push_back({child, name});
    }
  }
}

}  // namespace

QString TranslateQString(const QString& text) {
  QString translated = QString::fromStdString(TranslateText(text.toStdString()));
  translated.remove(QLatin1Char('\r'));
  return translated;
}

QString TranslateQString(const char* text) {
  return TranslateQString(QString::fromUtf8(text));
}

void TranslateComponent(QObject* window) {
  const QSet<QString> ignored = PendingIgnores().take(window);
  TGnuGettextComponentMarker* marker = MarkerOf(window);
  if (marker == nullptr) {
    auto fresh = std::make_unique<TGnuGettextComponentMarker>();
    Walk(window, ignored, fresh->Retranslator);
    marker = fresh.release();
    marker->setParent(window);
  } else if (marker->LastLanguage != CurrentLanguage()) {
    QMessageBox::critical(
        nullptr, QStringLiteral("Error"),
        QStringLiteral("This application tried to switch the language, but in an incorrect "
                       "way. The programmer needs to replace a call to TranslateComponent with "
                       "a call to RetranslateComponent(). The programmer should see the "
                       "changelog of gnugettext for more information."));
  }
  marker->LastLanguage = CurrentLanguage();
}

void RetranslateComponent(QObject* window) {
  TGnuGettextComponentMarker* marker = MarkerOf(window);
  if (marker == nullptr)
    throw EGGProgrammingError(
        "Retranslate was called on an object that has not been translated before. Please use "
        "TranslateComponent() before RetranslateComponent().");
  if (marker->LastLanguage == CurrentLanguage()) return;
  marker->Retranslator.Execute();
  marker->LastLanguage = CurrentLanguage();
}

void TP_Ignore(QObject* window, const QString& name) {
  PendingIgnores()[window].insert(name.toUpper());
}

void TP_GlobalIgnoreClassProperty(const QMetaObject& cls, const QString& property) {
  for (TClassMode& mode : ClassModes()) {
    if (mode.cls != &cls) continue;
    if (!mode.ignored.isEmpty()) mode.ignored.insert(property.toUpper());
    return;
  }
  ClassModes().push_back({&cls, {property.toUpper()}});
}

void TP_GlobalIgnoreWholeClass(const QMetaObject& cls) {
  for (const TClassMode& mode : ClassModes())
    if (mode.cls == &cls)
      throw EGGProgrammingError(
          "You cannot add a class to the ignore list that is already on that list: " +
          std::string(cls.className()) +
          ". You should keep all TP_Global functions in one place in your source code.");
  ClassModes().push_back({&cls, {}});
}

QString LastLanguageOf(const QObject* window) {
  const TGnuGettextComponentMarker* marker = MarkerOf(window);
  return marker != nullptr ? marker->LastLanguage : QString();
}
