// Pictures that ship next to the program ("logo.png"), sharp on screens of any scale.
#pragma once

#include <QPalette>
#include <QPixmap>
#include <QString>

// The picture of the file at `path` for a screen whose device pixel ratio is
// `devicePixelRatio`: above 1, the file's "@2x" companion ("logo@2x.png" beside
// "logo.png") when it exists and reads, which keeps the same size on screen at twice the
// detail. A null pixmap when `path` can't be read as a picture.
QPixmap LoadPicture(const QString& path, qreal devicePixelRatio);

// The picture to show for `path` under `palette`: its dark variant ("logo-dark.png" beside
// "logo.png") when the palette's window colour is dark and that file exists, else `path`.
QString PaletteVariant(const QString& path, const QPalette& palette);
