#include "platform/windows/win_folder_listing.h"

#include <algorithm>

namespace {

constexpr size_t kEnd = static_cast<size_t>(-1);

bool IsDots(const wchar_t* name, size_t length) {
  return (length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.');
}

// Whether a listing that failed with `error` has ended (an empty root lists nothing at all).
bool AtEnd(DWORD error) { return error == ERROR_NO_MORE_FILES || error == ERROR_FILE_NOT_FOUND; }

// The fields both kinds of entry share sit at the same places; only the name moves.
template <typename Info>
ListedEntry Decode(const Info& info) {
  return ListedEntry{info.FileName, info.FileNameLength / sizeof(wchar_t), info.FileAttributes,
                     info.EndOfFile.QuadPart,
                     std::max({info.CreationTime.QuadPart, info.LastWriteTime.QuadPart,
                               info.LastAccessTime.QuadPart}),
                     0};
}

}  // namespace

bool FolderListing::Next(ListedEntry& entry) {
  for (;;) {
    if (pos_ == kEnd || !started_) {
      if (!Refill()) return false;
    }
    const char* at = reinterpret_cast<const char*>(buffer_.get()) + pos_;
    DWORD nextOffset;
    if (class_ == FileIdBothDirectoryInfo) {
      const auto& info = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      entry = Decode(info);
      entry.fileId = static_cast<uint64_t>(info.FileId.QuadPart);
      nextOffset = info.NextEntryOffset;
    } else {
      const auto& info = *reinterpret_cast<const FILE_FULL_DIR_INFO*>(at);
      entry = Decode(info);
      nextOffset = info.NextEntryOffset;
    }
    pos_ = nextOffset == 0 ? kEnd : pos_ + nextOffset;
    if (!IsDots(entry.name, entry.length)) return true;
  }
}

bool FolderListing::Refill() {
  if (ended_) return false;
  if (!buffer_) buffer_.reset(new LONGLONG[kBufferSize / sizeof(LONGLONG)]);
  BOOL read = GetFileInformationByHandleEx(folder_, class_, buffer_.get(), kBufferSize);
  // A file system that cannot list ids lists the rest.
  if (!read && !started_ && !AtEnd(GetLastError())) {
    class_ = FileFullDirectoryInfo;
    read = GetFileInformationByHandleEx(folder_, class_, buffer_.get(), kBufferSize);
  }
  started_ = true;
  pos_ = 0;
  if (!read) {
    ended_ = true;
    failed_ = !AtEnd(GetLastError());
    buffer_.reset();
  }
  return read != 0;
}
