/*
 * The user's decimal separator, or "." when the call fails or returns an empty text.
 */
#include <windows.h>

#include "platform/user_locale.h"
#include "platform/windows/win_text.h"

std::string UserDecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1) return ".";
  return Utf8(separator);
}
