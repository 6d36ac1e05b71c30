/*
 * Reads the user's decimal separator from the numeric locale, or "." when none can be had.
 */
#include <langinfo.h>
#include <locale.h>

#include "platform/user_locale.h"

std::string UserDecimalSeparator() {
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return ".";
  const std::string separator = nl_langinfo_l(RADIXCHAR, locale);
  freelocale(locale);
  return separator.empty() ? "." : separator;
}
