/*
 * Reads the branding file in several steps: the whole file is cut at its first zero byte and split
 * into lines. Each line is then complemented back to plain text, and the key is looked up in
 * section SYSTEM with the INI helper. The file also holds small helpers for paths and for the
 * desktop.
 */
#include "system/UtilFuncs.h"

#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"
#include "platform/desktop.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "platform/whole_file.h"
#include "system/ini_text.h"

namespace {

// The bytes of the file at `path` up to its first zero byte.
std::string ReadTextUpToNul(const std::string& path) {
  std::string text;
  const OsError error = ReadFileBytes(path, text);
  if (error.Failed()) {
    throw EBrandingFileError(FillFormat(TranslateText("Cannot read the branding file %s: %s"),
                                        {path, error.Description()}));
  }
  // When the file has no zero byte, find returns npos and substr keeps the whole text.
  return text.substr(0, text.find('\0'));
}

}  // namespace

std::string WithTrailingBackslash(const std::string& path) {
  // An empty path gets the separator alone.
  return !path.empty() && path.back() == kPathSeparator ? path : path + kPathSeparator;
}

std::string BrandingFilePath() { return ResourcePath("vovorovo.dll"); }

std::string UnscrambleLine(const std::string& line) {
  std::string result = line;
  for (char& c : result) c = static_cast<char>(~static_cast<unsigned char>(c));
  return result;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // A CR directly followed by LF counts as one break. For example, "a\r\n\nb" gives "a", "" and
    // "b". At the end of the text, compare fails and start moves one past the size, which ends the
    // loop.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string ReadBrandingFile(const std::string& path, const std::string& key,
                             const std::string& defaultValue) {
  std::vector<std::string> lines = SplitLines(ReadTextUpToNul(path));
  // Lines are unscrambled only after splitting, because the line breaks are stored plain.
  for (std::string& line : lines) line = UnscrambleLine(line);
  std::string value;
  return FindIniValue(lines, "SYSTEM", key, value) ? value : defaultValue;
}

std::string ReadBranding(const std::string& key, const std::string& defaultValue) {
  return ReadBrandingFile(BrandingFilePath(), key, defaultValue);
}

void OpenDocument(const std::string& target) { OpenWithDesktop(target); }
