// The record a translated window carries: the marker child named "GNUgettextMarker" with the
// language of the window's last translation and the retranslator, the list of English
// values from which a language switch translates the window again. Window thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "i18n/qt/gnugettext_texts.h"

// One translated text and its English value.
struct TTP_RetranslatorItem {
  QPointer<QObject> object;  // null once the object is gone; the item is then skipped
  TTextSlot slot;
  QString english;
};

class TTP_Retranslator {
 public:
  void Add(QObject* object, const TTextSlot& slot, const QString& english);
  // Assigns the translation of every recorded English value, in recording order, even when
  // it equals the current text. Texts of objects that are gone are skipped. An item whose
  // object carries its own marker runs that marker's retranslator instead.
  void Execute() const;

 private:
  std::vector<TTP_RetranslatorItem> items_;
};

// The marker child of a translated window. Owned by the window (as a QObject child).
class TGnuGettextComponentMarker : public QObject {
 public:
  static constexpr const char* kName = "GNUgettextMarker";
  TGnuGettextComponentMarker();

  QString LastLanguage;
  TTP_Retranslator Retranslator;
};

// The marker among the direct children of `object`, or null.
TGnuGettextComponentMarker* MarkerOf(const QObject* object);
