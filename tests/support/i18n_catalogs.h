// Test helpers for the translation layer: real GNU gettext catalogs built with msgfmt, and
// external programs run to their end.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sweepline::test {

// Runs the program argv[0] (looked up in PATH) with `argv`, waits for it and returns its exit
// status, or -1 when it could not run or did not exit normally.
int RunProgram(const std::vector<std::string>& argv);

using PoEntries = std::vector<std::pair<std::string, std::string>>;

// The text of a PO file whose header says `contentType` (empty: no Content-Type field) and
// which translates each entry's first text into its second.
std::string PoText(const PoEntries& entries,
                   const std::string& contentType = "text/plain; charset=UTF-8");

// Compiles `poText` with msgfmt into folder/code/LC_MESSAGES/default.mo and returns that
// path. Extra msgfmt options (such as "--endianness=big") come in `options`. Fails the
// running test when msgfmt fails.
std::string CompileCatalog(const std::string& folder, const std::string& code,
                           const std::string& poText,
                           const std::vector<std::string>& options = {});

}  // namespace sweepline::test
