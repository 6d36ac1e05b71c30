// Reading and crash-safe replacing of whole documents, such as the configuration file.
// Paths are byte strings (UTF-8 on Linux). Every function may be called from any thread.
#pragma once

#include <cstddef>
#include <string>

// Reads the regular file at `path` (symbolic links followed) from its start up to its first
// NUL byte, at most `limit` bytes, into `bytes`. Anything but a regular file is refused
// without blocking (a FIFO or a device is never read). False when the file cannot be opened
// or read; `bytes` is then empty.
bool ReadDocumentFile(const std::string& path, size_t limit, std::string& bytes);

// Replaces the file at `path` by `bytes` so that at every moment, even if the process is
// killed or the machine stops, the path holds either the complete old file or the complete
// new one: the bytes go to a new file in the same folder, are flushed to the disk, and that
// file is renamed over the old one. When `path` is a symbolic link, the file it points to
// is replaced and the link stays. Missing folders on the way are created (mode 0700). The
// new file gets the old one's permission bits (and, for root, its owner); a new file gets
// 0666 less the umask. Temporary files that interrupted saves left beside it go.
// Refused, so that nobody can steer the write into a file of theirs: a link on the way that
// belongs to another user than the one running, and a folder of another user to write in.
// False on any failure, with `problem` (when given) saying why; the old file then stays as
// it was and the temporary file is removed.
bool ReplaceDocumentFile(const std::string& path, const std::string& bytes,
                         std::string* problem = nullptr);

// `name` taken against the folder of the file `document`; an absolute `name` stays as it is.
std::string ResolveNextToDocument(const std::string& document, const std::string& name);
