#include "front/rights_notice.h"

#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"

// TRANSLATORS: the rights notice of the about box: %d is the current year, %s the rights
// holder.
const char* const kRightsNoticeRange = GG_TEXT_NOOP("Copyright © 2026-%d %s. All rights reserved.");

std::string RightsNoticeText(int year, const std::string& holder) {
  // TRANSLATORS: the rights notice of the about box in the program's first year: %d is that
  // year, %s the rights holder.
  const char* format = year > kFirstRightsYear
                           ? kRightsNoticeRange
                           : GG_TEXT_NOOP("Copyright © %d %s. All rights reserved.");
  return FillFormat(TranslateText(format),
                    {std::to_string(year > kFirstRightsYear ? year : kFirstRightsYear), holder});
}
