// The colour of links drawn on a window's background, readable on light and dark palettes.
#pragma once

#include <QColor>
#include <QPalette>

// How far `a` stands out from `b`: the ratio of their relative luminances (each plus 0.05),
// from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The palette's link colour when it stands out from the window colour by at least 4.5:1;
// else that colour moved towards the window's text colour until it does.
QColor ReadableLinkColour(const QPalette& palette);
