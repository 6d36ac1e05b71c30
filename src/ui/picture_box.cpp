/*
 * Holds one pixmap loaded through LoadPicture. sizeHint reports its device-independent size, and
 * paintEvent draws it shrunk to fit and anchored at the top right.
 */
#include "ui/picture_box.h"

#include <QPainter>

#include "ui/picture_file.h"

TQKPictureBox::TQKPictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

bool TQKPictureBox::LoadFromFile(const QString& path) {
  // The widget's device pixel ratio decides whether the "@2x" file is used. A failed load leaves a
  // null pixmap, which paints nothing and hints 0x0.
  picture_ = LoadPicture(path, devicePixelRatioF());
  updateGeometry();
  update();
  return !picture_.isNull();
}

QSize TQKPictureBox::sizeHint() const {
  return picture_.isNull() ? QSize(0, 0) : picture_.deviceIndependentSize().toSize();
}

void TQKPictureBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  // A 200x100 picture in a 100x300 widget gives fitted 100x100 and scaled 100x50, drawn at x = 100
  // - 100 = 0.
  const QSize fitted = sizeHint().boundedTo(size()).expandedTo(QSize(0, 0));
  const QSize scaled = sizeHint().scaled(fitted, Qt::KeepAspectRatio);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRect(QPoint(width() - scaled.width(), 0), scaled), picture_);
}
