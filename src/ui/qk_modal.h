// The program's fixed-size dialogs: their size, and showing them modally, centred on the
// window they belong to.
#pragma once

class QDialog;
class QSize;

// Gives `dialog` a fixed size (it can't be resized): `design`, widened and heightened as far
// as its texts in the current language need. Window thread only.
void FitFixedSize(QDialog* dialog, const QSize& design);

// Centres `dialog` on its parent's window (when it has a parent), shows it modally and
// returns its result. Window thread only.
int ShowModalCentred(QDialog* dialog);
