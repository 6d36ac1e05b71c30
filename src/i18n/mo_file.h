// GNU gettext catalog files (.mo): where the catalog of a language lies, what its header entry
// says, and all its entries. The translator checks a catalog with these before the C library
// uses it; on Windows, which has no C library gettext, the entries are looked up here.
#pragma once

#include <string>
#include <unordered_map>

struct TCatalogFile {
  std::string Path;      // empty: no catalog
  std::string Language;  // the language folder it lies in: the code or its first two characters
};

// The catalog file of language `code` below `folder`: folder/code/LC_MESSAGES/default.mo
// when it exists, else the same with the first two characters of `code`; none when neither
// exists or `code` can't name a folder (empty, or holding "/" or ":"). "Exists" means any
// file-system object, so a broken catalog is found and reported rather than skipped.
TCatalogFile CatalogFileOf(const std::string& folder, const std::string& code);

// The header entry (the translation of the empty key) of the catalog at `path`; empty when
// the catalog has none. Throws EGGIOError when the file can't be read or isn't a valid
// catalog (bad magic number, unknown major revision, tables or texts outside the file).
std::string ReadCatalogHeader(const std::string& path);

// Every entry of the catalog at `path`, original text to translation (the first of entries
// with the same original). A plural entry is keyed by its singular text and keeps all its
// translations, each ended by a NUL but the last (the .mo layout). Throws EGGIOError as
// ReadCatalogHeader does.
std::unordered_map<std::string, std::string> ReadCatalogEntries(const std::string& path);

// Whether the header's "Content-Type" field holds "CHARSET=UTF-8", compared in upper case.
bool HasUtf8Charset(const std::string& header);
