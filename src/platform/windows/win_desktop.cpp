#include <windows.h>
#include <shellapi.h>

#include "platform/desktop.h"
#include "platform/path_text.h"
#include "platform/windows/win_text.h"

std::string VolumeLabel(const std::string& root) {
  wchar_t label[MAX_PATH + 1] = {};
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  const BOOL known = GetVolumeInformationW(Wide(JoinPath(root, "")).c_str(), label, MAX_PATH + 1,
                                           nullptr, nullptr, nullptr, nullptr, 0);
  SetErrorMode(previous);
  return known ? Utf8(label) : std::string();
}

void ShowInFileManager(const std::string& path) {
  const std::wstring arguments = L"/select,\"" + Wide(path) + L"\"";
  ShellExecuteW(nullptr, L"open", L"explorer.exe", arguments.c_str(), nullptr, SW_SHOWNORMAL);
}

void OpenWithDesktop(const std::string& target) {
  ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
