// The text of the trash's records (freedesktop.org trash standard).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// `path` with every byte other than an ASCII letter, a digit, "/" or one of "-_.!~*'()"
// written as "%XX" (upper-case hex), as URLs escape them.
std::string EscapeTrashPath(std::string_view path);

// The whole .trashinfo file for an entry whose original location is `path` (absolute, or
// relative to the top folder of its drive), deleted at `when` (written in local time):
// "[Trash Info]\nPath=...\nDeletionDate=YYYY-MM-DDThh:mm:ss\n".
std::string TrashInfoText(std::string_view path, std::time_t when);

// The name under which an entry named `name` goes into the trash at the `attempt`th try
// (1 for the first): the name itself, then "stem.2.ext", "stem.3.ext", ... (a name without an
// extension, or a dot-file without another dot, gets ".2", ".3" at its end).
std::string TrashName(const std::string& name, int attempt);
