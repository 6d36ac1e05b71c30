/*
 * Finds a language's catalog file and reads a GNU .mo file into a map from each original to its
 * translation. MoImage holds the file's bytes and checks the magic and the major revision when it
 * is built. It throws EGGIOError on any read outside the bytes or any string lacking its closing
 * NUL, so reading never goes past the end. ReadCatalogHeader and HasUtf8Charset together check the
 * header entry's declared charset.
 */
#include "i18n/mo_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "i18n/gnugettext.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

namespace {

constexpr uint32_t kMoMagic = 0x950412de;
constexpr uint32_t kMoMagicSwapped = 0xde120495;
// Seven 32-bit words of the .mo header.
constexpr size_t kHeaderSize = 28;

bool Exists(const std::string& path) {
  std::error_code error;
  // With an error code nothing throws, and a path that can't be inspected counts as missing.
  // symlink_status makes a link count even when its target is gone.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string CatalogFileIn(const std::string& folder, const std::string& code) {
  return JoinPath(JoinPath(JoinPath(folder, code), "LC_MESSAGES"), "default.mo");
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The raw bytes of a catalog with bounds-checked access in the catalog's byte order.
class MoImage {
 public:
  MoImage(std::string bytes, std::string path) : bytes_(std::move(bytes)), path_(std::move(path)) {
    if (bytes_.size() < kHeaderSize) Fail();
    const uint32_t magic = Word(0);
    if (magic != kMoMagic && magic != kMoMagicSwapped) Fail();
    swapped_ = magic == kMoMagicSwapped;
    // Only the major revision, the high 16 bits, is checked, so 0 and 1 pass.
    if ((Word(4) >> 16) > 1) Fail();
  }

  uint32_t Word(uint64_t offset) const {
    // Offsets read from the file are 32-bit, so in 64 bits offset + 4 cannot wrap.
    if (offset + 4 > bytes_.size()) Fail();
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      // In the other byte order the first byte is the most significant. Bytes 12 34 56 78 read as
      // 0x12345678 rather than 0x78563412.
      const int shift = swapped_ ? 8 * (3 - i) : 8 * i;
      value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[offset + i])) << shift;
    }
    return value;
  }

  // The text that the descriptor (length, offset) at `entry` points to; it must end in a NUL.
  std::string Text(uint64_t entry) const {
    const uint64_t length = Word(entry);
    const uint64_t offset = Word(entry + 4);
    // The test uses >= because the closing NUL must lie inside the bytes too. An empty text at
    // offset 10 needs at least 11 bytes.
    if (offset + length >= bytes_.size() || bytes_[offset + length] != '\0') Fail();
    return bytes_.substr(offset, length);
  }

  [[noreturn]] void Fail() const {
    throw EGGIOError(GG_TEXT_NOOP("This file is not a valid GNU gettext mo file: ") + path_);
  }

 private:
  std::string bytes_;
  std::string path_;
  bool swapped_ = false;
};

}  // namespace

TCatalogFile CatalogFileOf(const std::string& folder, const std::string& code) {
  // Codes that are empty or hold a path separator or colon are refused, so the path stays inside
  // `folder`.
  if (code.empty() || code.find_first_of("/\\:") != std::string::npos) return TCatalogFile();
  // "de_DE" is tried, then "de". For a code of at most two characters both tries are the same
  // path.
  for (const std::string& language : {code, code.substr(0, 2)}) {
    const std::string path = CatalogFileIn(folder, language);
    if (Exists(path)) return TCatalogFile{path, language};
  }
  return TCatalogFile();
}

std::unordered_map<std::string, std::string> ReadCatalogEntries(const std::string& path) {
  std::string bytes;
  ReadFileBytes(path, bytes);  // a file that can't be read is empty, so invalid
  const MoImage image(std::move(bytes), path);
  const uint32_t count = image.Word(8);
  const uint64_t originals = image.Word(12);
  const uint64_t translations = image.Word(16);
  std::unordered_map<std::string, std::string> entries;
  // The count comes from the file. Every descriptor read is bounds-checked, so a count too large
  // throws instead of reading past the bytes.
  for (uint64_t i = 0; i < count; ++i) {
    std::string original = image.Text(originals + 8 * i);
    // A plural's original holds singular, NUL, plural. Keeping only the singular lets lookups by
    // singular find it, and min with npos keeps a text without a NUL whole.
    original.resize(std::min(original.size(), original.find('\0')));  // a plural's singular
    // emplace keeps the first entry when an original repeats.
    entries.emplace(std::move(original), image.Text(translations + 8 * i));
  }
  return entries;
}

std::string ReadCatalogHeader(const std::string& path) {
  const auto entries = ReadCatalogEntries(path);
  const auto header = entries.find(std::string());
  // The header is the entry whose original is empty.
  return header == entries.end() ? std::string() : header->second;
}

bool HasUtf8Charset(const std::string& header) {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find('\n', start);
    if (end == std::string::npos) end = header.size();
    // Upper-casing makes the match ignore case, so "charset=utf-8" passes too.
    const std::string line = Upper(header.substr(start, end - start));
    // rfind from 0 tests for a prefix. "Content-Type: text/plain; charset=UTF-8" passes, while
    // "charset=utf8" does not.
    if (line.rfind("CONTENT-TYPE:", 0) == 0 && line.find("CHARSET=UTF-8") != std::string::npos)
      return true;
    start = end + 1;
  }
  return false;
}
