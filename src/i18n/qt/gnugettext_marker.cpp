/*
 * Keeps the retranslation list of a translated window and finds a window's marker child. Execute
 * rewrites each recorded text whose object still lives from its English value. An object that
 * carries its own marker is handed to that marker's list, which runs once for each such item.
 */
#include "i18n/qt/gnugettext_marker.h"

void TTP_Retranslator::Add(QObject* object, const TTextSlot& slot, const QString& english) {
  items_.push_back({object, slot, english});
}

void TTP_Retranslator::Execute() const {
  for (const TTP_RetranslatorItem& item : items_) {
    QObject* object = item.object.data();
    if (object == nullptr) continue;
    const TGnuGettextComponentMarker* own = MarkerOf(object);
    if (own != nullptr && &own->Retranslator != this) {
      own->Retranslator.Execute();
      continue;
    }
    WriteText(object, item.slot, TranslateSlotValue(item.slot, item.english));
  }
}

TGnuGettextComponentMarker::TGnuGettextComponentMarker() {
  setObjectName(QString::fromLatin1(kName));
}

TGnuGettextComponentMarker* MarkerOf(const QObject* object) {
  for (QObject* child : object->children())
    if (child->objectName() == QLatin1String(TGnuGettextComponentMarker::kName))
      if (auto* marker = dynamic_cast<TGnuGettextComponentMarker*>(child)) return marker;
  return nullptr;
}
