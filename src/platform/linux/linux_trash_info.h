// The text of the trash's records (freedesktop.org trash standard).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// `path` with every byte other than an ASCII letter, a digit, "/" or one of "-_.!~*'()"
// written as "%XX" (upper-case hex), as URLs escape them.
std::string EscapeTrashPath(std::string_view path);

// How every record this program writes begins: the group line, then a key of its own (other
// programs ignore keys they don't know), so that its own records can be told from others'.
inline constexpr std::string_view kOwnTrashInfoHead = "[Trash Info]\nX-Sweepline-Trashed=true\n";

// The whole .trashinfo file for an entry whose original location is `path` (absolute, or
// relative to the top folder of its drive), deleted at `when` (written in local time):
// kOwnTrashInfoHead, then "Path=...\nDeletionDate=YYYY-MM-DDThh:mm:ss\n".
std::string TrashInfoText(std::string_view path, std::time_t when);

// The name under which an entry named `name` goes into the trash at the `attempt`th try
// (1 for the first): the name itself, then "stem.2.ext", "stem.3.ext", ... (a name without an
// extension, or a dot-file without another dot, gets ".2", ".3" at its end). A result longer
// than `maxLength` bytes loses the end of its stem, never part of a UTF-8 character; the
// number and the extension stay (an "extension" longer than half of `maxLength` is stem).
std::string TrashName(const std::string& name, int attempt, size_t maxLength);
