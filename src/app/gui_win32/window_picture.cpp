/*
 * Saves a visible window, frame included, as a PNG. WindowPixels copies the window's screen pixels
 * into a top-down 32-bit buffer with the alpha forced opaque. SaveWindowPicture sizes the copy
 * from the window's rectangle, then passes the buffer through a WIC PNG encoder into the file.
 */
#include "app/gui_win32/window_picture.h"

#include "platform/windows/win_api.h"

#include <vector>

#include "platform/windows/win_text.h"
#include "ui_win32/com_ref.h"

namespace {

// The window's pixels, top row first, as 32-bit BGRA with the alpha made opaque.
std::vector<BYTE> WindowPixels(HWND window, int width, int height) {
  // GetWindowDC covers the whole window, frame included, unlike the client area's DC.
  HDC screen = GetWindowDC(window);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so the buffer starts with the top row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // Pending GDI drawing must be finished before the section's bits are read.
  GdiFlush();
  std::vector<BYTE> pixels(static_cast<const BYTE*>(bits),
                           static_cast<const BYTE*>(bits) + static_cast<size_t>(width) * height * 4);
  // Whatever BitBlt left in the alpha byte is replaced with 255, so the PNG is not transparent.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return pixels;
}

}  // namespace

bool SaveWindowPicture(HWND window, const std::string& path) {
  RECT place{};
  GetWindowRect(window, &place);
  const int width = place.right - place.left, height = place.bottom - place.top;
  // An empty or inverted rectangle fails before any GDI object is made.
  if (width <= 0 || height <= 0) return false;
  std::vector<BYTE> pixels = WindowPixels(window, width, height);

  TComRef<IWICImagingFactory> factory;
  TComRef<IWICStream> stream;
  TComRef<IWICBitmapEncoder> encoder;
  TComRef<IWICBitmapFrameEncode> frame;
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  // Four bytes per pixel, unpadded: an 800-pixel-wide window gives a stride of 3200 bytes.
  const UINT stride = static_cast<UINT>(width) * 4;
  // The chain stops at the first failed call, and the references release whatever was made.
  // CoCreateInstance fails unless COM is initialised on the calling thread.
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(&factory.p))) &&
         SUCCEEDED(factory->CreateStream(&stream)) &&
         SUCCEEDED(stream->InitializeFromFilename(Wide(path).c_str(), GENERIC_WRITE)) &&
         SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
         SUCCEEDED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
         SUCCEEDED(frame->Initialize(nullptr)) &&
         SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
         SUCCEEDED(frame->SetPixelFormat(&format)) &&
         SUCCEEDED(frame->WritePixels(static_cast<UINT>(height), stride, stride * height,
                                      pixels.data())) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}
