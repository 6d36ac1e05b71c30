// GNU gettext lookups held to the domain "default" and to one catalog chosen by the
// translator: the C library's on Linux (libintl_catalog.cpp), the program's own .mo reader on
// Windows (mo_catalog.cpp). The state is the whole process's: only the window thread calls
// these.
#pragma once

#include <cstdint>
#include <string>

// Makes "default" the current domain, bound to `folder`, with texts returned in UTF-8.
void BindDefaultDomain(const std::string& folder);

// Makes lookups use the catalog `folder`/`language`/LC_MESSAGES/default.mo, whatever the
// process's locale is, from the next lookup on. For that the messages locale becomes
// "C.UTF-8" when it is "C" or "POSIX" (the C library ignores LANGUAGE there), LANGUAGE names
// exactly `language`, and the library's lookup cache is invalidated.
void SelectCatalog(const std::string& folder, const std::string& language);

// The translation of the non-empty `key` in the selected catalog, or `key` itself.
std::string LookUpInCatalog(const std::string& key);

// The translation of the plural entry `singular` that the count `n` takes by the catalog's
// "Plural-Forms" rule, or the English one (`singular` for 1, else `plural`) when the catalog
// has none.
std::string LookUpPluralInCatalog(const std::string& singular, const std::string& plural,
                                  uint64_t n);
