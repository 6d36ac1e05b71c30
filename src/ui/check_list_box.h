// A check list whose items can be greyed out (an item without Qt::ItemIsEnabled): it looks
// and works as a QListWidget, and a screen reader hears each item with its tick and whether
// it can be changed. (Qt's own accessible list items never report themselves disabled.)
// Window thread only.
#pragma once

#include <QListWidget>

class TQKCheckListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TQKCheckListBox(QWidget* parent = nullptr);
};
