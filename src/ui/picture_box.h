// A picture that fits itself into the space it gets: shown at its own size when there is
// room, scaled down (keeping its proportions) when there is less, never scaled up, at the
// top right of its space. Window thread only.
#pragma once

#include <QPixmap>
#include <QWidget>

class TQKPictureBox : public QWidget {
 public:
  explicit TQKPictureBox(QWidget* parent = nullptr);

  // Shows the picture of the file at `path` (its "@2x" companion on a screen at twice the
  // scale, see LoadPicture); returns false (and shows nothing) when the file can't be read as
  // a picture.
  bool LoadFromFile(const QString& path);
  const QPixmap& Picture() const { return picture_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return QSize(0, 0); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};
