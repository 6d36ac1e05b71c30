/*
 * Scans the format once, copying characters and replacing each recognised directive in place.
 */
#include "i18n/fill_format.h"

std::string FillFormat(const std::string& format, std::initializer_list<std::string> args) {
  std::string text;
  auto arg = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const char next = i + 1 < format.size() ? format[i + 1] : '\0';
    // A lone '%' at the very end sees '\0' as next and is copied as it is.
    if (format[i] != '%' || (next != 's' && next != 'd' && next != '%')) {
      text += format[i];
      continue;
    }
    if (next == '%')
      text += '%';
    else if (arg != args.end())
      text += *arg++;
    // Skips the directive's second character. With no arguments left, "%s" adds nothing.
    ++i;
  }
  return text;
}
