// The Windows removal of found entries. Every operation first holds the folders from the
// drive's root down to the entry's folder open without delete sharing, each checked not to be
// a reparse point, so no folder on the way can be swapped for a junction or link while the
// entry is handled. The entry itself is opened with FILE_FLAG_OPEN_REPARSE_POINT (a link or
// junction is handled as itself), checked to be of the expected kind, and removed through its
// handle (delete disposition), so the entry removed is the one that was checked. The held
// folder and the entry must both have the identity (volume serial number and file index) the
// search saw. The recycle bin is the shell's: it gets a folder only while it holds nothing, no
// path as long as MAX_PATH, a name reserved for a device or ending in a dot in the extended
// form, and an entry counts as recycled only once it has left its place.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/path_text.h"
#include "platform/remover.h"
#include "platform/windows/win_handle.h"
#include "platform/windows/win_sharing.h"
#include "platform/windows/win_text.h"

namespace {

constexpr int kShredPasses = 5;
constexpr size_t kShredBlockSize = 64 * 1024;

OsError LastError(const char* operation, const std::string& path) {
  return OsError::FromCode(static_cast<int>(GetLastError()), operation, path);
}

OsError Error(DWORD code, const char* operation, const std::string& path) {
  return OsError::FromCode(static_cast<int>(code), operation, path);
}

std::string ParentOf(const std::string& path) {
  const size_t separator = path.rfind(kPathSeparator);
  if (separator == std::string::npos || separator + 1 < PathRootLength(path)) return std::string();
  return WithoutTrailingSeparator(path.substr(0, separator + 1));
}

// The folders from the root of a path down to its folder, held open.
class HeldFolders {
 public:
  // Holds the folders of `folder` (an absolute folder path) from its root down; fails when one
  // is missing, not a folder or a reparse point.
  OsError Hold(const std::string& folder) {
    if (folder == folder_) return OsError::Ok();
    Release();
    const size_t root = PathRootLength(folder);
    if (root == 0) return Error(ERROR_BAD_PATHNAME, "hold", folder);
    // The root first, then each folder below it: the prefixes ending before a separator.
    std::vector<size_t> ends = {root};
    for (size_t at = folder.find(kPathSeparator, root); at != std::string::npos;
         at = folder.find(kPathSeparator, at + 1))
      ends.push_back(at);
    if (folder.size() > root) ends.push_back(folder.size());
    for (const size_t end : ends) {
      const std::string step = folder.substr(0, end);
      UniqueHandle handle(CreateFileW(ExtendedPath(step).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
      if (!handle.Valid()) return Fail(LastError("CreateFileW", step));
      BY_HANDLE_FILE_INFORMATION info;
      if (!GetFileInformationByHandle(handle.Get(), &info))
        return Fail(LastError("GetFileInformationByHandle", step));
      if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT ||
          (end > root && ListedAsReparsePoint(step)))
        return Fail(Error(ERROR_CANT_ACCESS_FILE, "hold", step));
      if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Fail(Error(ERROR_DIRECTORY, "hold", step));
      handles_.push_back(std::move(handle));
    }
    folder_ = folder;
    return OsError::Ok();
  }

  // Whether the innermost held folder has the identity the search saw.
  bool HoldsSeenFolder(const SeenEntry& seen) const {
    BY_HANDLE_FILE_INFORMATION info;
    return !handles_.empty() && GetFileInformationByHandle(handles_.back().Get(), &info) &&
           SameIdentity(info, seen.volume, seen.folderId);
  }

  static bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& info, uint32_t volume,
                           uint64_t fileId) {
    const uint64_t index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return fileId != 0 && info.dwVolumeSerialNumber == volume && index == fileId;
  }

  // Closes every folder when `path` is one of them, so that it can be removed.
  void ReleaseIfHolding(const std::string& path) {
    if (!folder_.empty() && PathIsAtOrBelow(folder_, path)) Release();
  }

  void Release() {
    handles_.clear();
    folder_.clear();
  }

  // Whether the directory search lists `path` as a reparse point (some file systems tell it
  // only there).
  static bool ListedAsReparsePoint(const std::string& path) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileExW(ExtendedPath(path).c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  }

 private:
  OsError Fail(const OsError& error) {
    Release();
    return error;
  }

  std::string folder_;
  std::vector<UniqueHandle> handles_;
};

// The entry at `path`, opened as itself (a reparse point is not followed) with `access` and
// `share`; checked to be of the kind the caller expects: a link (a reparse point) counts as a
// file, and `isLink` tells it apart.
OsError OpenEntry(const std::string& path, bool isDirectory, DWORD access, DWORD share,
                  UniqueHandle& entry, BY_HANDLE_FILE_INFORMATION& info, bool& isLink) {
  entry = UniqueHandle(CreateFileW(ExtendedPath(path).c_str(), access, share, nullptr,
                                   OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                   nullptr));
  if (!entry.Valid()) return LastError("CreateFileW", path);
  if (!GetFileInformationByHandle(entry.Get(), &info))
    return LastError("GetFileInformationByHandle", path);
  // Some file systems (wine's host links) tell a link only in the directory search, and
  // open its target even with FILE_FLAG_OPEN_REPARSE_POINT.
  isLink = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
           HeldFolders::ListedAsReparsePoint(path);
  const bool folder = !isLink && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (folder != isDirectory) return Error(isDirectory ? ERROR_DIRECTORY : ERROR_ACCESS_DENIED,
                                          "open", path);
  return OsError::Ok();
}

// The failure of an entry or folder that is no longer what the search saw.
constexpr DWORD kChanged = ERROR_FILE_INVALID;

// The failures of an entry too long for the recycle bin, and of one the shell reported moved
// that is still in its place.
constexpr DWORD kPathTooLong = ERROR_FILENAME_EXCED_RANGE;
constexpr DWORD kLeftInPlace = ERROR_ALREADY_EXISTS;

// Whether the folder at `path` holds any entry.
bool HoldsEntries(const std::string& path) {
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileExW((ExtendedPath(path) + L"\\*").c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_FILE_NOT_FOUND;
  bool holds = false;
  do {
    const std::wstring name = data.cFileName;
    holds = name != L"." && name != L"..";
  } while (!holds && FindNextFileW(search, &data));
  FindClose(search);
  return holds;
}

// Whether `name` is one that Windows keeps for a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9),
// alone or before an extension, or ends in a dot or a blank, which plain paths drop: the
// shell reaches such an entry only through the extended form.
bool NeedsExtendedForm(const std::string& name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return true;
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// The path as the shell's file operation takes it: plain, or in the extended form when a
// component needs it.
std::wstring ShellPath(const std::string& path) {
  for (size_t start = PathRootLength(path); start < path.size();) {
    const size_t end = std::min(path.find(kPathSeparator, start), path.size());
    if (NeedsExtendedForm(path.substr(start, end - start))) return ExtendedPath(path);
    start = end + 1;
  }
  return Wide(path);
}

// Others may go on reading, writing and deleting while an entry is checked and removed.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

OsError DeleteByHandle(HANDLE entry, const std::string& path) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  if (!SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition))
    return LastError("SetFileInformationByHandle", path);
  return OsError::Ok();
}

// Writes `kShredPasses` passes of random bytes over the whole of the file, each flushed.
OsError Overwrite(HANDLE file, const std::string& path, std::mt19937_64& random) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return LastError("GetFileSizeEx", path);
  std::vector<unsigned char> block(kShredBlockSize);
  for (int pass = 0; pass < kShredPasses; ++pass) {
    for (size_t i = 0; i < block.size(); i += 8) {
      const uint64_t value = random();
      for (size_t k = 0; k < 8; ++k) block[i + k] = static_cast<unsigned char>(value >> (8 * k));
    }
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return LastError("SetFilePointerEx", path);
    for (int64_t done = 0; done < size.QuadPart;) {
      const DWORD chunk = static_cast<DWORD>(
          std::min<int64_t>(static_cast<int64_t>(block.size()), size.QuadPart - done));
      DWORD written = 0;
      if (!WriteFile(file, block.data(), chunk, &written, nullptr) || written == 0)
        return LastError("WriteFile", path);
      done += written;
    }
    if (!FlushFileBuffers(file)) return LastError("FlushFileBuffers", path);
  }
  return OsError::Ok();
}

class WindowsRemover : public Remover {
 public:
  WindowsRemover() : random_(std::random_device{}()) {}

  OsError RemoveEntry(const std::string& path, bool isDirectory, const SeenEntry& seen) override {
    SeenHandle entry;
    if (OsError error = OpenSeenEntry(path, isDirectory, DELETE | FILE_READ_ATTRIBUTES,
                                      kShareAll, seen, entry);
        error.Failed())
      return error;
    return DeleteByHandle(entry.handle.Get(), path);
  }

  OsError RecycleEntry(const std::string& path, bool isDirectory,
                       const SeenEntry& seen) override {
    SeenHandle entry;
    if (OsError error =
            OpenSeenEntry(path, isDirectory, FILE_READ_ATTRIBUTES, kShareAll, seen, entry);
        error.Failed())
      return error;
    entry.handle = UniqueHandle();
    // A link goes as itself: the shell may follow it into the recycle bin (wine moves the
    // folder a host link points to), and a link holds nothing to get back.
    if (entry.isLink) return RemoveEntry(path, false, seen);
    if (isDirectory && HoldsEntries(path)) return Error(ERROR_DIR_NOT_EMPTY, "recycle", path);
    // The shell takes no path as long as MAX_PATH (it fails, crashes or hangs on one).
    const std::wstring shellPath = ShellPath(path);
    if (shellPath.size() >= MAX_PATH) return Error(kPathTooLong, "recycle", path);
    std::wstring from = shellPath;
    from.push_back(L'\0');  // the list of names ends in two NULs
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    const int result = SHFileOperationW(&operation);
    if (result != 0) return Error(static_cast<DWORD>(result), "SHFileOperationW", path);
    if (operation.fAnyOperationsAborted) return Error(ERROR_CANCELLED, "SHFileOperationW", path);
    if (StillThere(path, seen)) return Error(kLeftInPlace, "recycle", path);
    return OsError::Ok();
  }

  // The recycle bin takes a folder only with all it holds at that moment, unchecked: every
  // entry goes on its own (RecycleEntry), the folder once it is empty.
  bool RecycleFolderWhole(const std::string&, const SeenEntry&, const std::vector<SeenBelow>&,
                          OsError&, std::vector<OsError>&) override {
    return false;
  }

  OsError ShredEntry(const std::string& path, bool isDirectory, const SeenEntry& seen) override {
    if (isDirectory) return RemoveEntry(path, true, seen);
    SeenHandle entry;
    // Share mode 0: no other process has it open, and none can open it while it is shredded.
    if (OsError error =
            OpenSeenEntry(path, false, GENERIC_READ | GENERIC_WRITE | DELETE, 0, seen, entry);
        error.Failed())
      return error;
    // Only a file's own contents are overwritten, never what a link leads to.
    if (entry.isLink || (entry.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return Error(ERROR_NOT_SUPPORTED, "shred", path);
    if (entry.info.nNumberOfLinks != 1) return Error(ERROR_TOO_MANY_LINKS, "shred", path);
    if (OsError error = Overwrite(entry.handle.Get(), path, random_); error.Failed()) return error;
    return DeleteByHandle(entry.handle.Get(), path);
  }

  bool IsInUse(const std::string& path) override { return OpenWithoutSharingRefused(path); }

 private:
  // An entry opened by handle, with what the handle tells of it.
  struct SeenHandle {
    UniqueHandle handle;
    BY_HANDLE_FILE_INFORMATION info{};
    bool isLink = false;
  };

  // Holds the entry's folder and opens the entry, both of which must still be what the search
  // saw.
  OsError OpenSeenEntry(const std::string& path, bool isDirectory, DWORD access, DWORD share,
                        const SeenEntry& seen, SeenHandle& entry) {
    if (OsError error = HoldSeenFolder(path, seen); error.Failed()) return error;
    if (OsError error =
            OpenEntry(path, isDirectory, access, share, entry.handle, entry.info, entry.isLink);
        error.Failed())
      return error;
    if (!HeldFolders::SameIdentity(entry.info, seen.volume, seen.fileId))
      return Error(kChanged, "identity", path);
    return OsError::Ok();
  }

  // Holds the folders down to the entry's, which must be the folder the search saw.
  OsError HoldSeenFolder(const std::string& path, const SeenEntry& seen) {
    held_.ReleaseIfHolding(path);
    if (OsError error = held_.Hold(ParentOf(path)); error.Failed()) return error;
    if (!held_.HoldsSeenFolder(seen)) return Error(kChanged, "identity", path);
    return OsError::Ok();
  }

  // Whether the entry at `path` is still the one that was seen.
  static bool StillThere(const std::string& path, const SeenEntry& seen) {
    UniqueHandle entry(CreateFileW(ExtendedPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                   nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                   nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    return entry.Valid() && GetFileInformationByHandle(entry.Get(), &info) &&
           HeldFolders::SameIdentity(info, seen.volume, seen.fileId);
  }

  HeldFolders held_;
  std::mt19937_64 random_;
};

}  // namespace

std::unique_ptr<Remover> Remover::Default() { return std::make_unique<WindowsRemover>(); }

RemovalFailure Remover::KindOf(const OsError& error) {
  if (error.code == static_cast<int>(kChanged)) return RemovalFailure::Changed;
  if (error.operation == "recycle") {
    if (error.code == static_cast<int>(kPathTooLong)) return RemovalFailure::PathTooLong;
    if (error.code == static_cast<int>(kLeftInPlace)) return RemovalFailure::LeftInPlace;
  }
  if (error.code == ERROR_DIR_NOT_EMPTY) return RemovalFailure::NotEmpty;
  switch (error.category) {
    case OsErrorCategory::InUse: return RemovalFailure::InUse;
    case OsErrorCategory::AccessDenied:
      return error.code == ERROR_WRITE_PROTECT ? RemovalFailure::ReadOnlyFileSystem
                                               : RemovalFailure::PermissionDenied;
    default: return RemovalFailure::Other;
  }
}

UnsafeTrash Remover::UnsafeTrashOf(const OsError&) {
  // The recycle bin is the shell's: it is never refused here.
  return UnsafeTrash::NotAFolder;
}
