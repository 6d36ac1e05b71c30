// Small utilities: paths, the branding file, opening documents.
// Linux and Windows: the same code; what differs per system lives in src/platform.
//
// The branding file "vovorovo.dll" (a text file despite its name) holds the product's name,
// version, rights holder, skin and help links as an INI document, section "SYSTEM", with every
// line stored scrambled: each byte complemented (XOR 0xFF), the line breaks (CR LF, LF or CR)
// stored plain. A zero byte ends the text. A plain line therefore can't hold the bytes 0xF2,
// 0xF5 (they scramble to CR and LF) or 0xFF (it scrambles to the zero byte).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The branding file can't be read; the text names the file and the system's reason.
class EBrandingFileError : public std::runtime_error {
 public:
  explicit EBrandingFileError(const std::string& text) : std::runtime_error(text) {}
};

// `path` itself when it ends in the platform's separator, else `path` followed by it.
// Linux: appends "/"; Windows: appends "\".
std::string WithTrailingBackslash(const std::string& path);

// Where the branding file is looked for: "vovorovo.dll" as a resource of the program (next to
// the executable, or installed in share/sweepline; see ResourcePath).
std::string BrandingFilePath();

// `line` with every byte complemented. Scrambles a plain line and unscrambles a stored one.
std::string UnscrambleLine(const std::string& line);

// `text` cut into lines at CR LF, LF and CR (the breaks themselves dropped; a break at the
// very end opens no further line).
std::vector<std::string> SplitLines(const std::string& text);

// The value of `key` in section "SYSTEM" of the branding file at `path`, or `defaultValue`
// when the key is absent. Reads the file afresh on every call. Throws EBrandingFileError when
// the file can't be read.
std::string ReadBrandingFile(const std::string& path, const std::string& key,
                             const std::string& defaultValue);

// ReadBrandingFile of BrandingFilePath(). Window thread only.
std::string ReadBranding(const std::string& key, const std::string& defaultValue);

// Asks the desktop to open `target` (a web or mail address from the branding file, or a
// file). Returns at once; a target that can't be opened leaves no trace.
void OpenDocument(const std::string& target);
