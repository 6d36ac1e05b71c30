// The file system on Windows: folders read through the handle that holds them open (many
// entries to a call, with their attributes and file ids). A reparse point (symbolic link,
// junction, volume mount point) is a Link: never entered, never followed. A folder being read
// is held open without delete sharing, so it cannot be renamed or swapped for a reparse point
// meanwhile; the walk holds every folder above it the same way, and so does a folder read
// ahead of the walk until the walk has done with it.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/folder_entries.h"
#include "platform/path_text.h"
#include "platform/windows/win_folder_listing.h"
#include "platform/windows/win_handle.h"
#include "platform/windows/win_text.h"
#include "platform/windows/win_thread_waits.h"

namespace {

EntryType TypeOfAttributes(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryType::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryType::Directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryType::Special;
  return EntryType::File;
}

int64_t FileTimeNumber(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                              time.dwLowDateTime);
}

// The newest of the three times an entry keeps, as a FILETIME number.
int64_t NewestTime(const FILETIME& created, const FILETIME& written, const FILETIME& accessed) {
  return std::max({FileTimeNumber(created), FileTimeNumber(written), FileTimeNumber(accessed)});
}

// Seconds since 1970 of a FILETIME number (100 ns steps since 1601).
int64_t UnixSeconds(int64_t fileTime) { return fileTime / 10000000 - 11644473600LL; }

// Read-only and system files are both left alone by the sweeps: both count as read-only.
EntryInfo InfoOf(DWORD attributes, int64_t size, int64_t touched) {
  EntryInfo info;
  info.type = TypeOfAttributes(attributes);
  if (info.type == EntryType::File) info.size = size;
  info.readOnly = (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) != 0;
  info.touched = UnixSeconds(touched);
  return info;
}

int64_t SizeOf(DWORD high, DWORD low) {
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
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
  info = InfoOf(data.dwFileAttributes, SizeOf(data.nFileSizeHigh, data.nFileSizeLow),
                NewestTime(data.ftCreationTime, data.ftLastWriteTime, data.ftLastAccessTime));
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
      : path_(std::move(path)), folder_(std::move(folder)), info_(info), listing_(folder_.Get()) {}

  bool Next(std::string_view& name, EntryType& type) override {
    if (whole_) return read_.Next(name, type);
    ListedEntry entry;
    if (!listing_.Next(entry)) return false;
    name_.clear();
    AppendUtf8(name_, entry.name, entry.length);
    name = name_;
    type = TypeOfAttributes(entry.attributes);
    return true;
  }

  bool Stat(const char* name, EntryInfo& info) override {
    if (whole_ && read_.Attributes(name, info) == FolderEntries::Lookup::Made) return true;
    return LookUp(JoinPath(path_, name), info);
  }

  // Safe on any thread: it reads only what stays as constructed.
  OpenResult OpenChild(const char* name, std::unique_ptr<DirectoryReader>& child,
                       EntryInfo& info) const override {
    return OpenFolder(JoinPath(path_, name), child, info);
  }

  const EntryInfo& Info() const override { return info_; }

  bool ReadFailed() const override { return listing_.Failed(); }

  bool ReadWhole(const ReadAheadFilter& filter, std::vector<std::string_view>& subfolders) override {
    if (whole_) return false;
    whole_ = true;
    ListedEntry entry;
    std::string name;
    while (!filter.Stopped() && listing_.Next(entry)) Keep(entry, filter, name);
    read_.Subfolders(subfolders);
    return true;
  }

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
    info = InfoOf(held.dwFileAttributes, 0,
                  NewestTime(held.ftCreationTime, held.ftLastWriteTime, held.ftLastAccessTime));
    if (info.type != EntryType::Directory) return OpenResult::NotDirectory;
    TakeIdentity(held, info);
    child = std::make_unique<WindowsDirectoryReader>(path, std::move(folder), info);
    return OpenResult::Opened;
  }

 private:
  // Keeps an entry of the folder read whole, with its attributes when the walk will ask for
  // them and the listing told all of them. `name` is room for its name.
  void Keep(const ListedEntry& listed, const ReadAheadFilter& filter, std::string& name) {
    name.clear();
    AppendUtf8(name, listed.name, listed.length);
    const EntryType type = TypeOfAttributes(listed.attributes);
    EntryInfo info;
    FolderEntries::Lookup lookup = FolderEntries::Lookup::NotAsked;
    if (type != EntryType::Directory && listed.fileId != 0 && filter.WillStat(name, type)) {
      info = InfoOf(listed.attributes, listed.size, listed.touched);
      info.volume = info_.volume;
      info.fileId = listed.fileId;
      lookup = FolderEntries::Lookup::Made;
    }
    const bool entered = type == EntryType::Directory && filter.WillEnter(name);
    read_.Add(name, type, entered, lookup, info);
  }

  const std::string path_;
  const UniqueHandle folder_;
  const EntryInfo info_;
  FolderListing listing_;
  std::string name_;    // the entry Next gave last, while not read whole
  bool whole_ = false;  // read by ReadWhole: Next gives read_
  FolderEntries read_;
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

  uint64_t ThreadWaits() const override { return CountThreadWaits(); }
};

}  // namespace

FileSystem& FileSystem::Default() {
  static WindowsFileSystem fileSystem;
  return fileSystem;
}
