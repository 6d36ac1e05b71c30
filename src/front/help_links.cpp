/*
 * Binds each help menu item to the branding string it opens through a pointer to a member of
 * TGlobalVars, so one table serves both programs.
 */
#include "front/help_links.h"

#include "platform/catalog_marker.h"

const std::array<TQKHelpLink, 6> kHelpLinks = {{
    {"miHomepage", GG_TEXT_NOOP("Help Content"), &TGlobalVars::HelpContectLink, nullptr},
    {"HowTosTutorialVideos1", GG_TEXT_NOOP("How Tos && Tutorial Videos..."),
     &TGlobalVars::HelpHowTosTutorialVideosLink, nullptr},
    {"HomePage1", GG_TEXT_NOOP("Home Page..."), &TGlobalVars::HelpHomePageLink, "N2"},
    {"MoreFreeTools1", GG_TEXT_NOOP("More Free Tools..."), &TGlobalVars::HelpMoreFreeToolsLink,
     nullptr},
    {"CheckforUpdates1", GG_TEXT_NOOP("Check for Updates..."),
     &TGlobalVars::HelpCheckForUpdatesLink, "N3"},
    {"ContactTechnicalSupport1", GG_TEXT_NOOP("Contact Technical Support..."),
     &TGlobalVars::HelpSupportLink, nullptr},
}};

const std::string& LinkOf(const TQKHelpLink& item, const TGlobalVars& vars) {
  // Reads, from `vars`, the member the item points at; the returned reference lives only as long
  // as `vars`.
  return vars.*item.Link;
}
