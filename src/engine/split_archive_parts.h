// The parts of a split archive ("backup.7z.001", "backup.7z.002", ...), which the factory
// masks "*.001" and "*.002" would otherwise take one by one, leaving the archive broken.
#pragma once

#include <string_view>

// Whether `name` is a numbered part: a name of at least one character followed by "." and
// three digits.
bool IsNumberedPart(std::string_view name);

// The name of the whole that the numbered part `name` belongs to: `name` without its ".NNN".
std::string_view PartWhole(std::string_view name);

// Whether `name` is a numbered part of an archive: its whole ends in ".7z", ".zip", ".rar",
// ".tar", ".gz", ".xz", ".zst", ".bz2", ".iso" or ".img" (letter case ignored).
bool IsArchivePart(std::string_view name);
