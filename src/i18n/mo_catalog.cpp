// The catalog lookups of libintl_catalog.h through the program's own .mo reader, for systems
// whose C library has no gettext (Windows). Like the C library's, the state is the process's,
// and only the translator's thread uses it.
#include <unordered_map>

#include "i18n/gnugettext.h"
#include "i18n/libintl_catalog.h"
#include "i18n/mo_file.h"

namespace {

std::unordered_map<std::string, std::string>& Entries() {
  static std::unordered_map<std::string, std::string> entries;
  return entries;
}

}  // namespace

void BindDefaultDomain(const std::string&) { Entries().clear(); }

void SelectCatalog(const std::string& folder, const std::string& language) {
  Entries().clear();
  const TCatalogFile catalog = CatalogFileOf(folder, language);
  if (catalog.Path.empty()) return;
  try {
    Entries() = ReadCatalogEntries(catalog.Path);
  } catch (const EGGIOError&) {
    // The translator checked the catalog just before; one spoilt since stays untranslated.
  }
}

std::string LookUpInCatalog(const std::string& key) {
  const auto found = Entries().find(key);
  return found == Entries().end() || found->second.empty() ? key : found->second;
}
