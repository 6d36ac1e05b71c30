// The tables both window programs build their language and help menus from: which language
// item a configured code checks, and which branding value each help item opens.
#include <gtest/gtest.h>

#include "front/help_links.h"
#include "front/language_names.h"

namespace {

// The comparison is exact: the main window passes the first two characters of the
// configured code ("fr" of "fr_FR").
TEST(LanguageItems, TheItemACodeChecks) {
  const struct {
    const char* code;
    const char* checked;
  } cases[] = {{"nl", "miDutch"},    {"en", "miEnglish"},  {"fr", "miFrench"},
               {"de", "miGerman"},   {"ja", "miJapanese"}, {"tr", "miTurkish"},
               {"C", "miEnglish"},   {"es", "miEnglish"},  {"DE", "miEnglish"},
               {"de_DE", "miEnglish"}, {"", "miEnglish"}};
  for (const auto& c : cases)
    EXPECT_STREQ(c.checked, kLanguageItems[CheckedLanguageItem(c.code)].Name) << c.code;
}

// Each help item opens its own branding value.
TEST(HelpLinks, EachItemOpensItsOwnLink) {
  TGlobalVars vars;
  vars.HelpContectLink = "content";
  vars.HelpHowTosTutorialVideosLink = "videos";
  vars.HelpHomePageLink = "home";
  vars.HelpMoreFreeToolsLink = "tools";
  vars.HelpCheckForUpdatesLink = "updates";
  vars.HelpSupportLink = "support";
  const struct {
    const char* item;
    const char* link;
  } expected[] = {{"miHomepage", "content"},       {"HowTosTutorialVideos1", "videos"},
                  {"HomePage1", "home"},           {"MoreFreeTools1", "tools"},
                  {"CheckforUpdates1", "updates"}, {"ContactTechnicalSupport1", "support"}};
  for (size_t i = 0; i < kHelpLinks.size(); ++i) {
    EXPECT_STREQ(expected[i].item, kHelpLinks[i].Name);
    EXPECT_EQ(expected[i].link, LinkOf(kHelpLinks[i], vars)) << kHelpLinks[i].Name;
  }
}

}  // namespace
