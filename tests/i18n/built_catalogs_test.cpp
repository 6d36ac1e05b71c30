// The catalogs the build makes from po/, found where the program finds them.
#include <cstdlib>

#include <gtest/gtest.h>

#include "i18n/gnugettext.h"
#include "platform/path_text.h"
#include "system/qk_assert.h"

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

// The English source texts are the catalog keys and keep their typos; the English catalog
// shows them corrected.
TEST(BuiltCatalogs, EnglishCatalogCorrectsTheSourceTexts) {
  DefaultInstance().SetLanguage("en");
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
  for (const auto& row : rows) EXPECT_EQ(row.shown, TranslateText(row.key));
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
