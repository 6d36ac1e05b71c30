// The rights notice of the about boxes, in the current language.
#pragma once

#include <string>

// The first year of the program's rights.
constexpr int kFirstRightsYear = 2026;

// "Copyright © 2026-2031 HOLDER. All rights reserved." up to `year`; the first year alone
// while `year` is not past it: "Copyright © 2026 HOLDER. All rights reserved."
std::string RightsNoticeText(int year, const std::string& holder);

// The design-time caption of the notice's label (an English catalog key).
extern const char* const kRightsNoticeRange;
