// The help menu's links, the same in both window programs: its items in the menu's order, each
// with its component name, its caption (English, the catalog key) and the branding value it
// opens. An item whose link is empty would do nothing and is not shown.
#pragma once

#include <array>
#include <string>

#include "system/globals.h"

struct TQKHelpLink {
  const char* Name;                // the menu item's component name ("miHomepage")
  const char* Caption;             // "Help Content"
  std::string TGlobalVars::*Link;  // the branding value it opens
  const char* SeparatorAbove;      // the name of the separator above it; null for none
};

// The help menu's link items, in their order (the menu ends with "About..." below them).
extern const std::array<TQKHelpLink, 6> kHelpLinks;

// The link `item` opens with the branding values `vars`; empty when they give none.
const std::string& LinkOf(const TQKHelpLink& item, const TGlobalVars& vars);
