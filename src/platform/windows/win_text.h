// UTF-8 paths and texts of the program turned into the UTF-16 of the wide Windows services,
// and back. Every Windows service is called through its W function with these.
#pragma once

#include <string>

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
std::string Utf8(const wchar_t* wide);
// Appends the UTF-8 of the `length` characters at `wide` to `out`.
void AppendUtf8(std::string& out, const wchar_t* wide, size_t length);

// `path` (absolute, UTF-8; "/" taken for "\\") as a wide path the file services take beyond
// 260 characters:
// "D:\x" becomes "\\?\D:\x" and "\\server\share\x" becomes "\\?\UNC\server\share\x". A
// relative path, or one already so prefixed, is only converted.
std::wstring ExtendedPath(const std::string& path);

// The text a wide service writes into a buffer of `size` characters, growing the buffer
// while the service asks for more: `fill(buffer, size)` returns the length written, or the
// size needed when it is larger than `size`, or 0 on failure ("" then).
template <typename Fill>
std::string Utf8FromBuffer(Fill fill) {
  std::wstring buffer(260, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const unsigned long length = fill(&buffer[0], static_cast<unsigned long>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) return Utf8(buffer.substr(0, length));
    buffer.assign(length + 1, L'\0');
  }
  return std::string();
}
