// What the found-files and deleted-files dialogs share beyond their list: the size label and
// its place beside its caption, the smallest size of the dialog, and the texts of its
// controls. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <cstdint>
#include <string>

// Shows `bytes` in the control `id` of `dialog` as megabytes: "12.5 MB".
void ShowSize(HWND dialog, int id, int64_t bytes);

// Fits the caption `captionId` to its text and places the size label `sizeId` 8 pixels right
// of it, on the same line, as wide as the largest size.
void PlaceSizeLabel(HWND dialog, int captionId, int sizeId);

// Neither dialog can be made smaller than 600 × 300 pixels (at 96 dpi): its WM_GETMINMAXINFO.
void LimitTrackSize(MINMAXINFO* limits);

// The text of the control `id` of `dialog`, and setting it (UTF-8).
std::string ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const std::string& text);
