// Path strings as text: the separator, joining and component-wise comparison. No call to the
// operating system.
#pragma once

#include <string>

constexpr char kPathSeparator = '/';

// `base`, the separator and `name`, with a single separator between them ("/" and ".Trash"
// give "/.Trash"). An empty `base` gives "": a location below an unknown folder is unknown.
std::string JoinPath(const std::string& base, const std::string& name);

// Whether `path` is `ancestor` or lies below it, compared component by component: "/home"
// holds "/home" and "/home/a" but not "/homer". Both are absolute; a trailing separator on
// either is ignored.
bool PathIsAtOrBelow(const std::string& path, const std::string& ancestor);

// `path` without its trailing separators; the root stays the root.
std::string WithoutTrailingSeparator(const std::string& path);
