// A list box of wildcard masks, as the options dialog shows them: several entries can be
// selected, the entries stay sorted without regard to case, the horizontal scroll extent is
// kept by hand (it never shrinks on its own), and an entry that is not a valid mask is
// marked in red with the mask error as its status tip. Each entry keeps the mask's bytes as
// they were given, so a mask that is not valid UTF-8 comes back unchanged. Window thread
// only.
#pragma once

#include <QListWidget>
#include <QString>
#include <string>
#include <vector>

class TQKMaskListBox : public QListWidget {
 public:
  explicit TQKMaskListBox(QWidget* parent = nullptr);

  // Adds the mask `mask` (bytes, shown as UTF-8) at its sorted place (MaskLess; after the
  // entries it equals) and returns its row. Duplicates are allowed here.
  int InsertSorted(const std::string& mask);
  // The row of the first entry whose text equals `text` without regard to case, or -1.
  int IndexOfMask(const QString& text) const;
  // The masks, top to bottom, as they were given.
  std::vector<std::string> Masks() const;

  // Selects only `row` and makes it the current entry; -1 leaves no entry selected and no
  // current entry.
  void SelectOnly(int row);
  // The selected rows in ascending order.
  QList<int> SelectedRows() const;

  // The horizontal scroll extent in pixels (0 at first): how wide the content can be
  // scrolled, whatever the entries are.
  int ScrollWidth() const { return scroll_width_; }
  // Widens the extent so that `text` can be scrolled into view (FitScrollWidth).
  void WidenFor(const QString& text);

  // Marks the entries that are not valid masks (and unmarks the others) with the mask
  // error's text in the current language.
  void MarkInvalidMasks();

 protected:
  void updateGeometries() override;

 private:
  void MarkEntry(QListWidgetItem* item);

  int scroll_width_ = 0;
};

// Orders two masks for the list boxes: without regard to case, then by their exact text.
bool MaskLess(const QString& a, const QString& b);
