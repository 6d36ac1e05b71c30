/*
 * Derives sibling file names of a picture by inserting a tail before its suffix: "@2x" for
 * high-resolution files and "-dark" for dark palettes. It then uses whichever one applies, falling
 * back to the plain path.
 */
#include "ui/picture_file.h"

#include <QFileInfo>

namespace {

// "dir/logo.png" with `tail` "@2x" gives "dir/logo@2x.png".
QString Companion(const QString& path, const QString& tail) {
  const QFileInfo file(path);
  const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
  return file.path() + QLatin1Char('/') + file.completeBaseName() + tail + suffix;
}

QString DoubleScalePath(const QString& path) {
  return Companion(path, QStringLiteral("@2x"));
}

}  // namespace

QString PaletteVariant(const QString& path, const QPalette& palette) {
  constexpr int kDarkBelow = 128;
  // Lightness runs from 0 to 255, so a window colour of 128 or more counts as light and keeps the
  // plain picture.
  if (palette.color(QPalette::Window).lightness() >= kDarkBelow) return path;
  const QString dark = Companion(path, QStringLiteral("-dark"));
  return QFileInfo(dark).isFile() ? dark : path;
}

QPixmap LoadPicture(const QString& path, qreal devicePixelRatio) {
  QPixmap picture(path);
  // A plain file that fails to load is returned null without trying the companion. At a ratio of 1
  // or less the companion is never read.
  if (picture.isNull() || devicePixelRatio <= 1.0) return picture;
  QPixmap sharper(DoubleScalePath(path));  // Qt reads the ratio 2 from the "@2x" name
  return sharper.isNull() ? picture : sharper;
}
