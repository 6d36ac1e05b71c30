// The catalogs the build makes from po/, found where the program finds them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "i18n/gnugettext.h"
#include "platform/path_text.h"
#include "platform/contract_checks.h"

namespace {

class FailOnProblem : public TTranslationProblemReporter {
 public:
  void ReportProblem(const std::string& caption, const std::string& text) override {
    ADD_FAILURE() << caption << ": " << text;
  }
};

TEST(BuiltCatalogs, LieNextToTheExecutable) {
  const char* bin = std::getenv("SWEEPLINE_BIN_DIR");
  ASSERT_NE(nullptr, bin);
  EXPECT_EQ(JoinPath(bin, "locale"), DefaultInstance().CatalogFolder());
}

TEST(BuiltCatalogs, EveryLanguageOfTheMenuTranslates) {
  FailOnProblem reporter;
  DefaultInstance().SetProblemReporter(&reporter);
  const struct {
    const char* code;
    const char* trash;
    const char* history;
  } rows[] = {{"nl", "Prullenbak", "Geschiedenis"},
              {"fr_FR", "Corbeille", "Historique"},
              {"de", "Papierkorb", "Verlauf"},
              {"ja_JP", "ごみ箱", "履歴"},
              {"tr", "Çöp Kutusu", "Geçmiş"},
              {"en_GB", "Trash", "History"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    DefaultInstance().SetLanguage(row.code);
    EXPECT_EQ(row.trash, DefaultInstance().TranslateText("Trash"));
    EXPECT_EQ(row.history, TranslateText("History"));
  }
  DefaultInstance().SetProblemReporter(nullptr);
}

// A count takes its language's plural form, by the rule of the catalog's header (read by the
// C library on Linux and by the program's own reader on Windows).
TEST(BuiltCatalogs, CountsTakeTheirLanguagesPluralForm) {
  const struct {
    const char* code;
    uint64_t count;
    const char* shown;
  } rows[] = {{"nl", 1, "%d item"},       {"nl", 2, "%d items"},     {"fr_FR", 0, "%d élément"},
              {"fr", 1, "%d élément"},    {"fr", 2, "%d éléments"},  {"de", 1, "%d Eintrag"},
              {"de", 0, "%d Einträge"},   {"ja", 1, "%d 件"},        {"ja_JP", 7, "%d 件"},
              {"tr", 1, "%d öğe"},        {"tr", 3, "%d öğe"},       {"en", 1, "%d entry"},
              {"en", 21, "%d entries"},   {"C", 1, "%d entry"},      {"C", 0, "%d entries"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.code) + " " + std::to_string(row.count));
    DefaultInstance().SetLanguage(row.code);
    EXPECT_EQ(row.shown, TranslatePlural("%d entry", "%d entries", row.count));
  }
  DefaultInstance().SetLanguage("de");
  EXPECT_EQ("%d Eintrag", TranslateText("%d entry"));  // a plural entry's first form
  DefaultInstance().SetLanguage("C");
}

// The English source texts are the catalog keys and keep their typos; the English catalog
// shows them corrected, also where no language is set ("C", as LANG=C and C.UTF-8 give) and
// for a language without a catalog of its own.
TEST(BuiltCatalogs, EnglishCatalogCorrectsTheSourceTexts) {
  const struct {
    const char* key;
    const char* shown;
  } rows[] = {
      {"Choose browser which you would like to inlcude into the cleaning process.",
       "Choose the browsers you would like to include in the cleaning."},
      {"Every file which fits one off this mask will be deleted.",
       "Every file that fits one of these masks will be deleted."},
      {"Ticked files will be deleted. Ticked directories will be only deleted, if there are "
       "empty.",
       "Ticked files will be deleted. Ticked directories will only be deleted if they are "
       "empty."},
      {"Displays a delete conformation dialog.", "Displays a delete confirmation dialog."},
  };
  for (const char* code : {"en", "C", "POSIX", "es_ES"}) {
    SCOPED_TRACE(code);
    DefaultInstance().SetLanguage(code);
    for (const auto& row : rows) EXPECT_EQ(row.shown, TranslateText(row.key));
  }
  DefaultInstance().SetLanguage("C");
}

TEST(BuiltCatalogs, AssertionFormatIsLookedUpBeforeItIsFilledIn) {
  DefaultInstance().SetLanguage("de");
  int line = 0;
  try {
    line = __LINE__ + 1;
    QK_ASSERT(false);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ("Assertion failure (built_catalogs_test, Zeile " + std::to_string(line) + ")",
              e.what());
  }
}

}  // namespace
