// Showing a dialog of the program modally, centred on the window it belongs to.
#pragma once

class QDialog;

// Centres `dialog` on its parent's window (when it has a parent), shows it modally and
// returns its result. Window thread only.
int ShowModalCentred(QDialog* dialog);
