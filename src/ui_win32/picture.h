// Pictures of the windows: PNG files read through the Windows Imaging Component into 32-bit
// bitmaps with their transparency, drawn scaled to fit, centred, on an owner-drawn control.
// The thread must have COM (PrepareWindowServices).
#pragma once

#include "platform/windows/win_api.h"

#include <string>

class TQKPicture {
 public:
  TQKPicture() = default;
  ~TQKPicture();
  TQKPicture(const TQKPicture&) = delete;
  TQKPicture& operator=(const TQKPicture&) = delete;

  // Reads the picture file at `path` (UTF-8). False when it can't be read as a picture; the
  // picture is then empty.
  bool LoadFromFile(const std::string& path);
  bool Empty() const { return bitmap_ == nullptr; }

  // Draws the picture into `area` of `dc`, as large as fits without distortion and no larger
  // than its own size times `scale`, centred.
  void Draw(HDC dc, const RECT& area, double scale) const;

 private:
  HBITMAP bitmap_ = nullptr;  // premultiplied 32-bit colours
  int width_ = 0, height_ = 0;
};
