/*
 * Checks under HKEY_LOCAL_MACHINE whether a key exists and, when asked, has a non-empty string
 * default.
 */
#include <windows.h>

#include "platform/windows/win_registry.h"
#include "platform/windows/win_text.h"

bool MachineKeyPresent(const std::string& key, bool needDefault) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return false;
  bool present = !needDefault;
  if (needDefault) {
    DWORD type = 0, size = 0;
    // With no buffer this returns only the type and the size in bytes. The terminator is counted,
    // so the size must exceed one wide character.
    present = RegQueryValueExW(opened, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
              (type == REG_SZ || type == REG_EXPAND_SZ) && size > sizeof(wchar_t);
  }
  RegCloseKey(opened);
  return present;
}
