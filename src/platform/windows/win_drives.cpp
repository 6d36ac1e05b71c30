// The logical drives: GetLogicalDrives with GetDriveTypeW; a size query for readiness, under
// SEM_FAILCRITICALERRORS and bounded in time.
#include <windows.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/windows/win_system_info.h"
#include "platform/windows/win_text.h"

namespace {

constexpr std::chrono::seconds kReadyTimeout(2);

std::optional<DriveKind> KindOfDriveType(UINT type) {
  switch (type) {
    case DRIVE_REMOVABLE: return DriveKind::Removable;
    case DRIVE_FIXED: return DriveKind::Fixed;
    case DRIVE_REMOTE: return DriveKind::Remote;
    default: return std::nullopt;  // CD-ROM and RAM drives, letters without a drive
  }
}

bool AnswersSizeQuery(const std::wstring& root) {
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  ULARGE_INTEGER total{};
  const BOOL answered = GetDiskFreeSpaceExW(root.c_str(), nullptr, &total, nullptr);
  SetErrorMode(previous);
  return answered && total.QuadPart > 0;
}

}  // namespace

std::vector<DriveRecord> WindowsSystemInfo::Drives() const {
  std::vector<DriveRecord> drives;
  const DWORD letters = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(letters & (1u << i))) continue;
    const std::string root = std::string(1, static_cast<char>('A' + i)) + ":\\";
    const std::optional<DriveKind> kind = KindOfDriveType(GetDriveTypeW(Wide(root).c_str()));
    if (kind) drives.push_back(DriveRecord{root, *kind});
  }
  return drives;
}

// The query runs on a thread of its own that is left behind when it hangs (a dead network
// drive); it owns everything it uses.
bool WindowsSystemInfo::IsDriveReady(const std::string& root) const {
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> ready = answer->get_future();
  std::thread([answer, root = Wide(root)] { answer->set_value(AnswersSizeQuery(root)); }).detach();
  return ready.wait_for(kReadyTimeout) == std::future_status::ready && ready.get();
}
