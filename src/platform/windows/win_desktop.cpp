/*
 * Desktop services through the shell: a volume's label (empty when it cannot be read), an item's
 * property sheet, and opening a target with its registered handler. Each call stands alone.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/desktop.h"
#include "platform/path_text.h"
#include "platform/windows/win_text.h"

std::string VolumeLabel(const std::string& root) {
  wchar_t label[MAX_PATH + 1] = {};
  // A critical error, such as an empty drive, fails quietly instead of showing a system dialog;
  // the earlier mode is restored afterwards.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  const BOOL known = GetVolumeInformationW(Wide(JoinPath(root, "")).c_str(), label, MAX_PATH + 1,
                                           nullptr, nullptr, nullptr, nullptr, 0);
  SetErrorMode(previous);
  return known ? Utf8(label) : std::string();
}

bool ShowItemProperties(const std::string& path) {
  const std::wstring file = Wide(path);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // INVOKEIDLIST lets the "properties" verb run through the item's shell menu; FLAG_NO_UI keeps a
  // failure from showing an error box.
  info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"properties";
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != FALSE;
}

void OpenWithDesktop(const std::string& target) {
  ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
