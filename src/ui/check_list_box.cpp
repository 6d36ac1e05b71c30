/*
 * Lets screen readers see a TQKCheckListBox through TQKCheckListAccessible. The first box
 * constructed installs, once per process through a function-local static, a factory that matches
 * on the class name.
 */
#include "ui/check_list_box.h"

#include "ui/check_list_accessible.h"

namespace {

QAccessibleInterface* CheckListAccessibleFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(TQKCheckListBox::staticMetaObject.className())) return nullptr;
  return new TQKCheckListAccessible(static_cast<TQKCheckListBox*>(object));
}

}  // namespace

TQKCheckListBox::TQKCheckListBox(QWidget* parent) : QListWidget(parent) {
  static const bool installed = (QAccessible::installFactory(CheckListAccessibleFactory), true);
  (void)installed;
}
