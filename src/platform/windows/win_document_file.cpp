// Documents on Windows: read through a handle that must be a disk file, replaced by a flushed
// new file moved over the old one with MoveFileExW (write-through).
#include <windows.h>

#include <algorithm>
#include <random>

#include "platform/document_file.h"
#include "platform/os_error.h"
#include "platform/path_text.h"
#include "platform/windows/win_text.h"

namespace {

// Returns whether `folder` is a folder, creating any missing folders above it first. A file of
// that name answers false. The recursion stops where FolderOfPath returns its own argument, and a
// folder another process creates meanwhile counts as made.
bool MakeFolders(const std::string& folder) {
  const DWORD attributes = GetFileAttributesW(ExtendedPath(folder).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const std::string parent = FolderOfPath(folder);
  if (parent != folder && !MakeFolders(parent)) return false;
  return CreateDirectoryW(ExtendedPath(folder).c_str(), nullptr) ||
         GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    // Writes at most 1 << 20 bytes per call so each count fits a DWORD. A short write goes on
    // where it stopped, and a zero-byte write fails rather than looping forever.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

// Creates a new, uniquely named file next to `target`; its name is returned in `name`.
HANDLE CreateTemporaryNextTo(const std::string& target, std::string& name) {
  std::random_device random;
  // The temporary sits in the target's folder, so the later move stays on one volume: "report.txt"
  // gets ".report.txt.<number>.tmp".
  const std::string prefix = JoinPath(FolderOfPath(target), "." + NameOfPath(target) + ".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix + std::to_string(random()) + ".tmp";
    HANDLE file = CreateFileW(ExtendedPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name already taken is tried again, up to 100 times; any other error returns at once
    // with its last error still set for the caller's report.
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool ReadDocumentFile(const std::string& path, size_t limit, std::string& bytes) {
  bytes.clear();
  HANDLE file = CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Only a disk file reads; pipes, consoles and devices fail.
  bool ok = GetFileType(file) == FILE_TYPE_DISK;
  char buffer[65536];
  while (ok && bytes.size() < limit) {
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(sizeof buffer, limit - bytes.size()));
    ok = ReadFile(file, buffer, chunk, &got, nullptr) != 0;
    if (!ok || got == 0) break;
    bytes.append(buffer, got);
    // The content ends at the first NUL, and everything after it is dropped.
    const size_t nul = bytes.find('\0');
    if (nul != std::string::npos) {
      bytes.resize(nul);
      break;
    }
  }
  CloseHandle(file);
  // A failed read leaves no partial content behind.
  if (!ok) bytes.clear();
  return ok;
}

bool ReplaceDocumentFile(const std::string& path, const std::string& bytes,
                         std::string* problem) {
  const auto fail = [&](const char* operation, const std::string& at) {
    if (problem)
      *problem = OsError::FromCode(static_cast<int>(GetLastError()), operation, at).Text();
    return false;
  };
  // An empty path fails without setting `problem`.
  if (path.empty()) return false;
  if (!MakeFolders(FolderOfPath(path))) return fail("CreateDirectoryW", FolderOfPath(path));
  std::string temporary;
  HANDLE file = CreateTemporaryNextTo(path, temporary);
  if (file == INVALID_HANDLE_VALUE) return fail("CreateFileW", path);
  const bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
  // CloseHandle may change the last error, so the write's error is saved here and restored for the
  // report.
  const DWORD writeError = GetLastError();
  CloseHandle(file);
  // The move runs only after every byte is written and flushed, so a failed write leaves the
  // existing document untouched.
  const bool stored =
      written && MoveFileExW(ExtendedPath(temporary).c_str(), ExtendedPath(path).c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (stored) return true;
  if (!written) SetLastError(writeError);
  fail(written ? "MoveFileExW" : "WriteFile", written ? path : temporary);
  // The temporary is deleted whether the write or the move failed.
  DeleteFileW(ExtendedPath(temporary).c_str());
  return false;
}

std::string ResolveNextToDocument(const std::string& document, const std::string& name) {
  // A relative name is taken from the document's folder.
  if (IsAbsolutePath(name)) return name;
  return JoinPath(FolderOfPath(document), name);
}
