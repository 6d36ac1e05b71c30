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
    const char* recycleBin;
    const char* history;
  } rows[] = {{"nl", "Prullenbak", "Geschiedenis"},
              {"fr_FR", "Corbeille", "Historique"},
              {"de", "Papierkorb", "Verlauf"},
              {"ja_JP", "ごみ箱", "履歴"},
              {"tr", "Çöp Kutusu", "Geçmiş"},
              {"en_GB", "Recycle Bin", "History"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    DefaultInstance().SetLanguage(row.code);
    EXPECT_EQ(row.recycleBin, DefaultInstance().TranslateText("Recycle Bin"));
    EXPECT_EQ(row.history, TranslateText("History"));
  }
  DefaultInstance().SetProblemReporter(nullptr);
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
