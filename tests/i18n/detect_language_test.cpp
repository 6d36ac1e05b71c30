/*
 * Checks which language code DetectLanguage reports for each mix of LANG, LC_ALL and LC_MESSAGES.
 * By the table, a non-empty LANG wins and loses only its codeset, so "fr" and "sr_RS@latin" stand
 * as they are. Otherwise LC_ALL, then LC_MESSAGES, must read as two letters, an underscore and two
 * letters, with codeset and modifier dropped and "no" read as "nb", or the answer is "C".
 */
#include "i18n/detect_language.h"

#include <gtest/gtest.h>

#include "support/platform_fixtures.h"

namespace sweepline::test {
namespace {

struct LanguageCase {
  const char* name;
  std::optional<std::string> lang;
  std::optional<std::string> lcAll;
  std::optional<std::string> lcMessages;
  const char* expected;
};

// Lets a row mark a variable it leaves unset. An empty string is not the same: rows with "" fall
// through to the next variable.
const std::nullopt_t unset = std::nullopt;

TEST(DetectLanguage, LangFirstThenTheUsersLocaleElseC) {
  const LanguageCase cases[] = {
      {"LANG with a codeset", "de_DE.UTF-8", "fr_FR", "it_IT", "de_DE"},
      {"LANG taken as it is", "fr", unset, unset, "fr"},
      {"LANG C.UTF-8", "C.UTF-8", unset, unset, "C"},
      {"LANG with a modifier", "sr_RS@latin", unset, unset, "sr_RS@latin"},
      {"empty LANG falls through", "", "pt_BR.UTF-8", unset, "pt_BR"},
      {"LC_ALL", unset, "sv_SE.UTF-8", unset, "sv_SE"},
      {"LC_ALL over LC_MESSAGES", unset, "en_GB", "de_DE", "en_GB"},
      {"empty LC_ALL", unset, "", "it_IT.ISO-8859-1", "it_IT"},
      {"LC_MESSAGES", unset, unset, "nl_BE", "nl_BE"},
      {"modifier dropped", unset, "sr_RS@latin", unset, "sr_RS"},
      {"Norwegian", unset, "no_NO.UTF-8", unset, "nb_NO"},
      {"Norwegian in capitals", unset, "NO_NO", unset, "nb_NO"},
      {"Nynorsk stays", unset, "nn_NO", unset, "nn_NO"},
      {"three-letter language", unset, "ast_ES.UTF-8", unset, "C"},
      {"three-letter country", unset, "es_419", unset, "C"},
      {"no country", unset, "en", unset, "C"},
      {"C locale", unset, "C", unset, "C"},
      {"POSIX locale", unset, "POSIX", unset, "C"},
      {"C.UTF-8 locale", unset, "C.UTF-8", unset, "C"},
      {"not letters", unset, "e1_GB", unset, "C"},
      {"nothing set", unset, unset, unset, "C"},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv lang("LANG", c.lang);
    ScopedEnv all("LC_ALL", c.lcAll);
    ScopedEnv messages("LC_MESSAGES", c.lcMessages);
    EXPECT_EQ(c.expected, DetectLanguage());
  }
}

}  // namespace
}  // namespace sweepline::test
