/*
 * Loads a picture through WIC into a top-down 32-bit premultiplied DIB section and draws it with
 * AlphaBlend. The object owns the bitmap and deletes it on replacement and destruction.
 */
#include "ui_win32/picture.h"

#include "platform/windows/win_api.h"

#include <algorithm>

#include "platform/windows/win_text.h"
#include "ui_win32/com_ref.h"

TQKPicture::~TQKPicture() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

bool TQKPicture::LoadFromFile(const std::string& path) {
  TComRef<IWICImagingFactory> factory;
  TComRef<IWICBitmapDecoder> decoder;
  TComRef<IWICBitmapFrameDecode> frame;
  TComRef<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  // The && chain stops at the first failing step; the TComRef members release whatever was
  // created.
  bool loaded =
      SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&factory.p))) &&
      SUCCEEDED(factory->CreateDecoderFromFilename(Wide(path).c_str(), nullptr, GENERIC_READ,
                                                   WICDecodeMetadataCacheOnDemand, &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) &&
      SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppPBGRA,
                                      WICBitmapDitherTypeNone, nullptr, 0,
                                      WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&width, &height));
  if (loaded) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Four bytes per pixel with no padding: a 100×50 picture has a stride of 400 and a 20000-byte
    // buffer.
    const UINT stride = width * 4;
    loaded = bitmap != nullptr &&
             SUCCEEDED(converter->CopyPixels(nullptr, stride, stride * height,
                                             static_cast<BYTE*>(bits)));
    // The held bitmap is replaced only when the new one is complete; on failure the earlier one
    // stays.
    if (loaded) {
      if (bitmap_ != nullptr) DeleteObject(bitmap_);
      bitmap_ = bitmap;
      width_ = static_cast<int>(width);
      height_ = static_cast<int>(height);
    } else if (bitmap != nullptr) {
      DeleteObject(bitmap);
    }
  }
  return loaded;
}

void TQKPicture::Draw(HDC dc, const RECT& area, double scale) const {
  if (bitmap_ == nullptr) return;
  const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  // Example: a 200×100 picture, a 150×150 area and scale 1.25 give fit = min(1.25, 0.75, 1.5) =
  // 0.75. That yields 150×75, drawn 37 pixels below the area's top.
  const double fit = std::min({scale, static_cast<double>(areaWidth) / width_,
                               static_cast<double>(areaHeight) / height_});
  const int width = static_cast<int>(width_ * fit), height = static_cast<int>(height_ * fit);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap_);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // HALFTONE gives smoother results when the bitmap is shrunk.
  SetStretchBltMode(dc, HALFTONE);
  AlphaBlend(dc, area.left + (areaWidth - width) / 2, area.top + (areaHeight - height) / 2, width,
             height, source, 0, 0, width_, height_, blend);
  SelectObject(source, old);
  DeleteDC(source);
}
