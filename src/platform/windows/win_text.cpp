/*
 * Converts between the program's UTF-8 and the UTF-16 of the wide Windows services, each direction
 * by two calls: one that asks for the size, then one that fills a buffer of that size.
 * ExtendedPath builds on Wide to add the long-path prefixes.
 */
#include "platform/windows/win_text.h"

#include <windows.h>

std::wstring Wide(const std::string& utf8) {
  // The early return matters because the conversion call treats a zero length as an error and
  // would report size 0.
  if (utf8.empty()) return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                       nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], size);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  std::string utf8;
  AppendUtf8(utf8, wide.data(), wide.size());
  return utf8;
}

void AppendUtf8(std::string& out, const wchar_t* wide, size_t length) {
  if (length == 0) return;
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0,
                                       nullptr, nullptr);
  // The conversion writes straight into the tail of `out`, after what it already holds, so
  // appending needs no temporary string.
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(size));
  WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), &out[start], size, nullptr,
                      nullptr);
}

std::string Utf8(const wchar_t* wide) { return wide ? Utf8(std::wstring(wide)) : std::string(); }

std::wstring ExtendedPath(const std::string& path) {
  // The extended form takes no "/" (Firefox writes its relative profile paths with it).
  std::wstring wide = Wide(path);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  // A path that already has the prefix is returned as is, so the prefix is never doubled.
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  if (wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\') return L"\\\\?\\" + wide;
  // substr(2) drops the two leading backslashes, because the UNC prefix takes their place.
  if (wide.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + wide.substr(2);
  return wide;
}
