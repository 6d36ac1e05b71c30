// The options dialog's three mask lists: adding a mask through an input box and removing
// the selected ones.
#include <QInputDialog>

#include "i18n/gnugettext.h"
#include "i18n/qt/gnugettext_qt.h"
#include "ui/qk_frm_options.h"
#include "ui/mask_list_box.h"

void TFrmOptions::AddMask(const QString& text, TQKMaskListBox* listBox) {
  if (text.isEmpty()) return;
  int row = listBox->IndexOfMask(text);
  if (row < 0) row = listBox->InsertSorted(text.toStdString());
  listBox->SelectOnly(row);
  listBox->WidenFor(text);
}

void TFrmOptions::RemoveSelectedMasks(TQKMaskListBox* listBox) {
  const QList<int> selected = listBox->SelectedRows();
  for (auto row = selected.crbegin(); row != selected.crend(); ++row)
    delete listBox->takeItem(*row);
  for (int row = 0; row < listBox->count(); ++row) listBox->WidenFor(listBox->item(row)->text());
  const int next = selected.isEmpty() ? -1 : std::min(selected.front(), listBox->count() - 1);
  listBox->SelectOnly(next);
}

QString TFrmOptions::AskForMask(const char* title, const char* prompt) {
  QInputDialog box(this);
  box.setObjectName(QStringLiteral("InputQuery"));
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(TranslateQString(QString::fromUtf8(title)));
  box.setLabelText(TranslateQString(QString::fromUtf8(prompt)));
  box.setTextValue(QString());
  return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void TFrmOptions::btnAddFileSearchMaskClick() {
  // TRANSLATORS: title and prompt of the box that asks for a file search mask
  AddMask(AskForMask(GG_TEXT_NOOP("File search mask"),
                     GG_TEXT_NOOP("Assign file search mask (e.g. *.tmp).")),
          lbFileSearchMasks);
}

void TFrmOptions::btnAddFileExceptionsClick() {
  // TRANSLATORS: title and prompt of the box that asks for a file exception
  AddMask(AskForMask(GG_TEXT_NOOP("File exception"),
                     GG_TEXT_NOOP("Assign a file exception (e.g. system.bak).")),
          lbFileExceptions);
}

void TFrmOptions::btnAddDirectoryExceptionsClick() {
  // TRANSLATORS: title and prompt of the box that asks for a directory exception
  AddMask(AskForMask(GG_TEXT_NOOP("Directory exception"),
                     GG_TEXT_NOOP("Assign a directory exception (e.g. My Documents).")),
          lbDirectoryExceptions);
}

void TFrmOptions::btnRemoveFileSearchMaskClick() { RemoveSelectedMasks(lbFileSearchMasks); }
void TFrmOptions::btnRemoveFileExceptionsClick() { RemoveSelectedMasks(lbFileExceptions); }
void TFrmOptions::btnRemoveDirectoryExceptionsClick() {
  RemoveSelectedMasks(lbDirectoryExceptions);
}
