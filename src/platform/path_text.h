// Path strings as text: the separator, the root, joining and component-wise comparison.
// No call to the operating system. On Linux a path is rooted at "/"; on Windows at a drive
// ("D:\") or a share ("\\server\share\").
#pragma once

#include <cstddef>
#include <string>

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
constexpr bool kPathsIgnoreCase = true;  // "d:\temp" and "D:\Temp" are one folder
#else
constexpr char kPathSeparator = '/';
constexpr bool kPathsIgnoreCase = false;
#endif

// The length of the root of `path`, its trailing separator included: 1 for "/home" on Linux,
// 3 for "D:\Temp" and 15 for "\\server\share\x" on Windows; 0 for a relative path.
size_t PathRootLength(const std::string& path);

// Whether `path` starts with a root.
inline bool IsAbsolutePath(const std::string& path) { return PathRootLength(path) > 0; }

// `base`, the separator and `name`, with a single separator between them ("/" and ".Trash"
// give "/.Trash"). An empty `base` gives "": a location below an unknown folder is unknown.
std::string JoinPath(const std::string& base, const std::string& name);

// Whether `a` and `b` are the same path text: byte for byte on Linux; on Windows without
// regard to the case of ASCII letters, as its file systems compare names ("d:\" is "D:\").
bool SamePathText(const std::string& a, const std::string& b);

// Whether `path` is `ancestor` or lies below it, compared component by component: "/home"
// holds "/home" and "/home/a" but not "/homer". Both are absolute; a trailing separator on
// either is ignored. Letters compare as in SamePathText.
bool PathIsAtOrBelow(const std::string& path, const std::string& ancestor);

// `path` without its trailing separators; a root stays a root ("/", "D:\").
std::string WithoutTrailingSeparator(const std::string& path);

// The folder that holds `path`: the text before its last separator, a root kept whole ("/a"
// gives "/", "D:\a\b" gives "D:\a"); "." when `path` has no separator.
std::string FolderOfPath(const std::string& path);

// The last part of `path`: the text after its last separator ("/a/b.txt" gives "b.txt").
std::string NameOfPath(const std::string& path);
