// The catalog lookups of libintl_catalog.h through the program's own .mo reader, for systems
// whose C library has no gettext (Windows). Like the C library's, the state is the process's,
// and only the translator's thread uses it.
#include <unordered_map>

#include "i18n/gnugettext.h"
#include "i18n/libintl_catalog.h"
#include "i18n/mo_file.h"
#include "i18n/plural_forms.h"

namespace {

struct SelectedCatalog {
  std::unordered_map<std::string, std::string> entries;
  TPluralForms pluralForms;
};

SelectedCatalog& Selected() {
  static SelectedCatalog catalog;
  return catalog;
}

// The `index`th of the NUL-separated translations of a plural entry; empty when it has fewer.
std::string FormOf(const std::string& translations, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = translations.find('\0', start);
    if (start == std::string::npos) return std::string();
    ++start;
  }
  return translations.substr(start, translations.find('\0', start) - start);
}

}  // namespace

void BindDefaultDomain(const std::string&) { Selected() = SelectedCatalog(); }

void SelectCatalog(const std::string& folder, const std::string& language) {
  Selected() = SelectedCatalog();
  const TCatalogFile catalog = CatalogFileOf(folder, language);
  if (catalog.Path.empty()) return;
  try {
    Selected().entries = ReadCatalogEntries(catalog.Path);
  } catch (const EGGIOError&) {
    // The translator checked the catalog just before; one spoilt since stays untranslated.
  }
  const auto header = Selected().entries.find(std::string());
  if (header != Selected().entries.end())
    Selected().pluralForms = TPluralForms::FromHeader(header->second);
}

std::string LookUpInCatalog(const std::string& key) {
  const auto found = Selected().entries.find(key);
  const std::string text = found == Selected().entries.end() ? std::string()
                                                              : FormOf(found->second, 0);
  return text.empty() ? key : text;
}

std::string LookUpPluralInCatalog(const std::string& singular, const std::string& plural,
                                  uint64_t n) {
  const std::string& english = n == 1 ? singular : plural;
  const auto found = Selected().entries.find(singular);
  if (found == Selected().entries.end()) return english;
  const std::string text = FormOf(found->second, Selected().pluralForms.IndexOf(n));
  return text.empty() ? english : text;
}
