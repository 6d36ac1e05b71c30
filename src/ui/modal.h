// The program's dialogs: their first size, and showing them modally, centred on the window
// they belong to.
#pragma once

class QDialog;
class QSize;

// The smallest size the controls of `dialog` need with their current texts.
QSize FreshMinimumSize(QDialog* dialog);

// Sizes `dialog` to `design`, widened and heightened as far as its texts in the current
// language need; its layout keeps it from getting smaller than they need in any language,
// and the user may make it larger. Window thread only.
void FitDesignSize(QDialog* dialog, const QSize& design);

enum class TQKDialogSize { Fitted, Remembered };

// Centres `dialog` on its parent's window (on its screen without a parent), within the
// screen's free area, shows it modally and returns its result. A Remembered dialog opens at the size the user last gave it (in this
// or an earlier run) and saves its size when it closes. Window thread only.
int ShowModalCentred(QDialog* dialog, TQKDialogSize size = TQKDialogSize::Fitted);
