#include "i18n/libintl_catalog.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

// The C library's catalog counter: bumping it makes gettext drop its cached lookups.
extern "C" int _nl_msg_cat_cntr;

namespace {

constexpr char kDomain[] = "default";

void EnsureMessagesLocaleHonoursLanguage() {
  const char* current = std::setlocale(LC_MESSAGES, nullptr);
  if (current && std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0) return;
  std::setlocale(LC_MESSAGES, "C.UTF-8");
}

}  // namespace

void BindDefaultDomain(const std::string& folder) {
  bindtextdomain(kDomain, folder.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  textdomain(kDomain);
}

void SelectCatalog(const std::string& folder, const std::string& language) {
  bindtextdomain(kDomain, folder.c_str());
  EnsureMessagesLocaleHonoursLanguage();
  setenv("LANGUAGE", language.c_str(), 1);
  ++_nl_msg_cat_cntr;
}

std::string LookUpInCatalog(const std::string& key) {
  return dcgettext(kDomain, key.c_str(), LC_MESSAGES);
}

std::string LookUpPluralInCatalog(const std::string& singular, const std::string& plural,
                                  uint64_t n) {
  // The C library takes an unsigned long, which is the count itself on this system.
  return dcngettext(kDomain, singular.c_str(), plural.c_str(), static_cast<unsigned long>(n),
                    LC_MESSAGES);
}
