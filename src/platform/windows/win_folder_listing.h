// The entries of a folder read through its open handle (FILE_LIST_DIRECTORY access), many
// to a call: names, attributes, sizes, times and file ids at once, so that nothing needs to
// be opened to learn them. Where the file system gives no ids, the entries come without.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// One entry as the folder lists it.
struct ListedEntry {
  const wchar_t* name;  // not NUL-terminated; valid until the next call of Next
  size_t length;        // in characters
  DWORD attributes;
  int64_t size;
  int64_t touched;  // FILETIME of the newest of creation, last write and last access
  uint64_t fileId;  // 0 when the file system did not tell
};

class FolderListing {
 public:
  // `folder` must stay open while the listing is used.
  explicit FolderListing(HANDLE folder) : folder_(folder) {}

  // The next entry other than "." and ".."; false at the end or when reading fails.
  bool Next(ListedEntry& entry);
  // Whether the last Next ended because reading failed, not at the end.
  bool Failed() const { return failed_; }

 private:
  bool Refill();

  static constexpr DWORD kBufferSize = 64 * 1024;

  HANDLE folder_;
  std::unique_ptr<LONGLONG[]> buffer_;  // aligned for the entries' 64-bit numbers
  FILE_INFO_BY_HANDLE_CLASS class_ = FileIdBothDirectoryInfo;
  size_t pos_ = 0;  // where the next entry starts in the buffer; past its last: size_t(-1)
  bool started_ = false;
  bool ended_ = false;
  bool failed_ = false;
};
