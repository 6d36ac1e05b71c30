// The file system on Windows: FindFirstFileExW (basic information, large fetches) over folders
// that are held open while they are read. A reparse point (symbolic link, junction, volume
// mount point) is a Link: never entered, never followed. A folder being read is held open
// without delete sharing, so it cannot be renamed or swapped for a reparse point meanwhile;
// the walk holds every folder above it the same way.
#include <windows.h>

#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/windows/win_handle.h"
#include "platform/windows/win_text.h"

namespace {

EntryType TypeOfAttributes(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryType::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryType::Directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryType::Special;
  return EntryType::File;
}

// Read-only and system files are both left alone by the sweeps: both count as read-only.
EntryInfo InfoOf(DWORD attributes, DWORD sizeHigh, DWORD sizeLow) {
  EntryInfo info;
  info.type = TypeOfAttributes(attributes);
  if (info.type == EntryType::File)
    info.size = static_cast<int64_t>((static_cast<uint64_t>(sizeHigh) << 32) | sizeLow);
  info.readOnly = (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) != 0;
  return info;
}

void TakeIdentity(const BY_HANDLE_FILE_INFORMATION& held, EntryInfo& info) {
  info.volume = held.dwVolumeSerialNumber;
  info.fileId = (static_cast<uint64_t>(held.nFileIndexHigh) << 32) | held.nFileIndexLow;
}

// The attributes of the entry at `path` as the directory search reports them (which tells a
// link where its handle may not), with the identity of the entry itself.
bool LookUp(const std::string& path, EntryInfo& info) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(ExtendedPath(path).c_str(), GetFileExInfoStandard, &data))
    return false;
  info = InfoOf(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow);
  UniqueHandle entry(CreateFileW(ExtendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr));
  BY_HANDLE_FILE_INFORMATION held;
  if (entry.Valid() && GetFileInformationByHandle(entry.Get(), &held)) TakeIdentity(held, info);
  return true;
}

class WindowsDirectoryReader final : public DirectoryReader {
 public:
  WindowsDirectoryReader(std::string path, UniqueHandle folder, const EntryInfo& info)
      : path_(std::move(path)), folder_(std::move(folder)), info_(info) {}
  ~WindowsDirectoryReader() override {
    if (search_ != INVALID_HANDLE_VALUE) FindClose(search_);
  }

  // Starts the search; false when the folder cannot be read.
  bool Start() {
    search_ = FindFirstFileExW(ExtendedPath(JoinPath(path_, "*")).c_str(), FindExInfoBasic,
                               &found_, FindExSearchNameMatch, nullptr,
                               FIND_FIRST_EX_LARGE_FETCH);
    pending_ = search_ != INVALID_HANDLE_VALUE;
    return pending_ || GetLastError() == ERROR_FILE_NOT_FOUND;
  }

  bool Next(std::string_view& name, EntryType& type) override {
    while (pending_) {
      const wchar_t* n = found_.cFileName;
      const bool dots = n[0] == L'.' && (n[1] == L'\0' || (n[1] == L'.' && n[2] == L'\0'));
      if (!dots) {
        name_ = Utf8(n);
        type = TypeOfAttributes(found_.dwFileAttributes);
      }
      pending_ = FindNextFileW(search_, &found_) != 0;
      if (!dots) {
        name = name_;
        return true;
      }
    }
    return false;
  }

  bool Stat(const char* name, EntryInfo& info) override { return LookUp(JoinPath(path_, name), info); }

  OpenResult OpenChild(const char* name, std::unique_ptr<DirectoryReader>& child,
                       EntryInfo& info) const override {
    return OpenFolder(JoinPath(path_, name), child, info);
  }

  const EntryInfo& Info() const override { return info_; }

  static OpenResult OpenFolder(const std::string& path, std::unique_ptr<DirectoryReader>& child,
                               EntryInfo& info) {
    child.reset();
    UniqueHandle folder(CreateFileW(ExtendedPath(path).c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr));
    BY_HANDLE_FILE_INFORMATION held;
    if (!folder.Valid()) {
      // A folder that exists but may not be listed.
      if (GetLastError() == ERROR_ACCESS_DENIED && LookUp(path, info) &&
          info.type == EntryType::Directory)
        return OpenResult::Unreadable;
      return OpenResult::NotDirectory;
    }
    if (!GetFileInformationByHandle(folder.Get(), &held)) return OpenResult::NotDirectory;
    // The attributes a directory search reports for the same entry: a host link to a folder
    // shows as a reparse point there even where its handle does not.
    EntryInfo listed;
    if (!LookUp(path, listed) || listed.type != EntryType::Directory) return OpenResult::NotDirectory;
    info = InfoOf(held.dwFileAttributes, 0, 0);
    if (info.type != EntryType::Directory) return OpenResult::NotDirectory;
    TakeIdentity(held, info);
    auto reader = std::make_unique<WindowsDirectoryReader>(path, std::move(folder), info);
    if (!reader->Start()) return OpenResult::Unreadable;
    child = std::move(reader);
    return OpenResult::Opened;
  }

 private:
  std::string path_;
  UniqueHandle folder_;
  EntryInfo info_;
  HANDLE search_ = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW found_{};
  bool pending_ = false;
  std::string name_;
};

class WindowsFileSystem final : public FileSystem {
 public:
  std::unique_ptr<DirectoryReader> OpenDirectory(const std::string& path) override {
    std::unique_ptr<DirectoryReader> reader;
    EntryInfo info;
    WindowsDirectoryReader::OpenFolder(path, reader, info);
    return reader;
  }

  bool Lookup(const std::string& path, EntryInfo& info) override { return LookUp(path, info); }
};

}  // namespace

FileSystem& FileSystem::Default() {
  static WindowsFileSystem fileSystem;
  return fileSystem;
}
