/*
 * Loads a picture and, at a pixel ratio above 1, prefers its "@2x" file beside it. If that file is
 * missing, the plain picture is used; if the plain picture is missing, the result is null and no
 * "@2x" file is tried.
 */
#include "ui/qk_picture_file.h"

#include <QFileInfo>

namespace {

// "dir/logo.png" gives "dir/logo@2x.png".
QString DoubleScalePath(const QString& path) {
  const QFileInfo file(path);
  const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
  return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("@2x") + suffix;
}

}  // namespace

QPixmap LoadPicture(const QString& path, qreal devicePixelRatio) {
  QPixmap picture(path);
  if (picture.isNull() || devicePixelRatio <= 1.0) return picture;
  QPixmap sharper(DoubleScalePath(path));  // Qt reads the ratio 2 from the "@2x" name
  return sharper.isNull() ? picture : sharper;
}
