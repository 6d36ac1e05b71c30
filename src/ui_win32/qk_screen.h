// The screen's scale: sizes given in pixels at 96 dpi are multiplied by it.
#pragma once

// The scale of the screen in percent (100 at 96 dpi).
int DpiScalePercent();
