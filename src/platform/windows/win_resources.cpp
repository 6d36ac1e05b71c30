#include <windows.h>

#include "platform/path_text.h"
#include "platform/resources.h"
#include "platform/windows/win_text.h"

std::string ExecutableDir() {
  const std::string path = Utf8FromBuffer([](wchar_t* buffer, unsigned long size) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer, size);
    return length >= size ? size * 2 : length;  // a cut-off name asks for more room
  });
  return FolderOfPath(path);
}

// On Windows the program's files lie next to the executable only.
std::string ResourcePath(const std::string& name) { return JoinPath(ExecutableDir(), name); }
