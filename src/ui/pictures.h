// The pictures of the buttons and of the drive list: the desktop theme's icons by their
// freedesktop names, with drawings of our own where the theme has none. Window thread only.
#pragma once

#include <QIcon>

#include "system/qk_paths.h"

// The pictures of the main window's buttons.
enum class TButtonPicture { Run, Cancel, Options, Close };

QIcon ButtonPicture(TButtonPicture picture);

// The picture of a drive of kind `kind` in the drive list.
QIcon DrivePicture(DriveKind kind);
