/*
 * Checks the gettext translator against catalogs compiled into a fresh fixture folder for each
 * test. The checks cover choosing a catalog by language code, plural rules, line-ending handling,
 * other threads, catalogs that are not UTF-8 and invalid catalog files. The fixture clears the
 * locale environment and compiles a "de" and an "fr" catalog. Each test then builds translators
 * through MakeTranslator, so problem reports gather in one RecordingReporter that the test can
 * inspect afterwards.
 */
#include "i18n/gnugettext.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "support/i18n_catalogs.h"
#include "support/sandbox.h"

namespace {

using sweepline::test::CompileCatalog;
using sweepline::test::PoText;

// One call to ReportProblem, kept so a test can compare both strings exactly.
struct Report {
  std::string caption;
  std::string text;
};

// Records every reported problem in order instead of showing it, so tests can count the reports
// (for example, exactly one) and compare their text.
class RecordingReporter : public TTranslationProblemReporter {
 public:
  void ReportProblem(const std::string& caption, const std::string& text) override {
    reports.push_back({caption, text});
  }
  std::vector<Report> reports;
};

class Translator : public testing::Test {
 protected:
  void SetUp() override {
    // The locale variables are cleared and LANG is set to "C" so the language of the machine
    // running the tests never reaches the translator; a test that wants an environment language
    // sets LANG itself.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C", 1);
    std::setlocale(LC_ALL, "C");
    folder_ = sweepline::test::MakeFixtureDir("locale");
    CompileCatalog(folder_, "de",
                   PoText({{"File", "Datei"},
                           {"Directory", "Verzeichnis"},
                           {"Line one\nLine two", "Zeile eins\nZeile zwei"}}));
    // The "fr" catalog has only "File", so after switching to French, "Directory" must stay in
    // English.
    CompileCatalog(folder_, "fr", PoText({{"File", "Fichier"}}));
  }

  // A translator of the fixture catalogs, reporting to `reporter_`, in language `code`.
  std::unique_ptr<TGnuGettextInstance> MakeTranslator(const std::string& code) {
    auto translator = std::make_unique<TGnuGettextInstance>(folder_);
    translator->SetProblemReporter(&reporter_);
    translator->SetLanguage(code);
    return translator;
  }

  std::string folder_;
  RecordingReporter reporter_;
};

TEST_F(Translator, EnvironmentLanguageUnderCLocaleFallsBackToTwoLetters) {
  setenv("LANG", "de_DE.UTF-8", 1);  // not an installed locale: the process stays in "C"
  TGnuGettextInstance translator(folder_);
  translator.SetProblemReporter(&reporter_);
  // The reported code keeps the region ("de_DE") while lookups fall back to the two-letter "de"
  // catalog.
  EXPECT_EQ("de_DE", translator.GetCurrentLanguage());
  EXPECT_EQ("Datei", translator.TranslateText("File"));
  EXPECT_EQ("Verzeichnis", translator.TranslateText("Directory"));
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(Translator, FolderOfTheFullCodeComesFirst) {
  // With both "de_CH" and "de" present, the exact code wins; "de_AT" has no folder of its own and
  // falls back to "de".
  CompileCatalog(folder_, "de_CH", PoText({{"File", "Datei (CH)"}}));
  auto translator = MakeTranslator("de_CH");
  EXPECT_EQ("Datei (CH)", translator->TranslateText("File"));
  translator->SetLanguage("de_AT");
  EXPECT_EQ("Datei", translator->TranslateText("File"));
}

TEST_F(Translator, SwitchTakesEffectAtOnce) {
  auto translator = MakeTranslator("de");
  EXPECT_EQ("Datei", translator->TranslateText("File"));
  translator->SetLanguage("fr");
  EXPECT_EQ("fr", translator->GetCurrentLanguage());
  EXPECT_EQ("Fichier", translator->TranslateText("File"));
  EXPECT_EQ("Directory", translator->TranslateText("Directory"));
  // "es" has no catalog, so the key itself comes back; switching back to "de" must find the German
  // catalog again.
  translator->SetLanguage("es");
  EXPECT_EQ("File", translator->TranslateText("File"));
  translator->SetLanguage("de");
  EXPECT_EQ("Datei", translator->TranslateText("File"));
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(Translator, CatalogsOfABigEndianMachineAreRead) {
  // The same entry is written with big-endian words, so the reader must detect the byte order
  // rather than assume the machine's.
  CompileCatalog(folder_, "nl", PoText({{"File", "Bestand"}}), {"--endianness=big"});
  auto translator = MakeTranslator("nl");
  EXPECT_EQ("Bestand", translator->TranslateText("File"));
}

TEST_F(Translator, NoCatalogMeansEnglishWithoutAWord) {
  // Codes that look like a path ("../de") or a list ("de:fr") must not reach the "de" or "fr"
  // catalogs, and the empty code and "C" need no catalog either; none of them may produce a
  // report.
  for (const char* code : {"es", "C", "", "../de", "de:fr"}) {
    SCOPED_TRACE(code);
    auto translator = MakeTranslator(code);
    EXPECT_EQ("File", translator->TranslateText("File"));
  }
  EXPECT_TRUE(reporter_.reports.empty());
}

// Without a catalog of its own a language shows the English catalog's words, which may
// differ from the keys.
TEST_F(Translator, LanguageWithoutCatalogShowsTheEnglishCatalog) {
  CompileCatalog(folder_, "en", PoText({{"Colour", "Color"}}));
  for (const char* code : {"C", "POSIX", "es_ES", ""}) {
    SCOPED_TRACE(code);
    auto translator = MakeTranslator(code);
    EXPECT_EQ("Color", translator->TranslateText("Colour"));
    EXPECT_EQ("File", translator->TranslateText("File"));
  }
  EXPECT_EQ("Datei", MakeTranslator("de")->TranslateText("File"));
  EXPECT_TRUE(reporter_.reports.empty());
}

// A plural entry of a language with three forms: the header's rule picks the form.
TEST_F(Translator, PluralEntryFollowsTheCatalogsRule) {
  // The header's Plural-Forms rule gives three forms. For n = 22: 22%10 = 2 lies in 2..4 and
  // 22%100 = 22 >= 20, so the rule picks index 1 ("pliki"). For n = 12: 12%100 = 12 is neither
  // below 10 nor 20 or more, so it picks index 2.
  CompileCatalog(folder_, "pl",
                 "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                 "\"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && "
                 "(n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n\n"
                 "msgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                 "msgstr[0] \"%d plik\"\nmsgstr[1] \"%d pliki\"\nmsgstr[2] \"%d plik\u00f3w\"\n");
  auto translator = MakeTranslator("pl");
  const struct {
    uint64_t n;
    const char* shown;
  } rows[] = {{1, "%d plik"}, {2, "%d pliki"}, {5, "%d plik\u00f3w"}, {22, "%d pliki"},
              {12, "%d plik\u00f3w"}};
  for (const auto& row : rows)
    EXPECT_EQ(row.shown, translator->TranslatePlural("%d file", "%d files", row.n)) << row.n;
  // An entry the catalog lacks: the English form for the count.
  EXPECT_EQ("%d folder", translator->TranslatePlural("%d folder", "%d folders", 1));
  // With no entry, a count of 0 takes the plural key, just as a count of 2 would; only 1 takes the
  // singular.
  EXPECT_EQ("%d folders", translator->TranslatePlural("%d folder", "%d folders", 0));
}

// Another thread never looks up: it gets the English form for the count.
TEST_F(Translator, PluralOnAnotherThreadIsEnglish) {
  auto translator = MakeTranslator("de");
  std::string one, two;
  std::thread([&] {
    one = translator->TranslatePlural("File", "Files", 1);
    two = translator->TranslatePlural("File", "Files", 2);
  }).join();
  EXPECT_EQ("File", one);
  EXPECT_EQ("Files", two);
}

TEST_F(Translator, EmptyTextStaysEmpty) {
  auto translator = MakeTranslator("de");
  EXPECT_EQ("", translator->TranslateText(""));  // never the catalog's header
}

// The catalog key holds "\n" only, so any mix of "\r\n" or "\r\r\n" in the text must still find
// it. The result always has "\r\n" line ends, and a lone "\r" is dropped ("a\rb" gives "ab"), even
// for text that is not in the catalog.
TEST_F(Translator, KeyHasLineFeedsOnlyAndResultCarriageReturnLineFeeds) {
  auto translator = MakeTranslator("de");
  struct Row {
    const char* text;
    const char* expected;
  } rows[] = {
      {"Line one\r\nLine two", "Zeile eins\r\nZeile zwei"},
      {"Line one\nLine two", "Zeile eins\r\nZeile zwei"},
      {"Line one\r\r\nLine two", "Zeile eins\r\nZeile zwei"},
      {"a\nb", "a\r\nb"},
      {"\na\r\n\nb\n", "\r\na\r\n\r\nb\r\n"},
      {"a\rb", "ab"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.expected, translator->TranslateText(row.text));
  }
}

TEST_F(Translator, OtherThreadsGetTheTextUnchanged) {
  auto translator = MakeTranslator("de");
  // The main thread is first shown to translate, so the English result on the worker comes from
  // the thread check and not from a missing catalog.
  ASSERT_EQ("Datei", translator->TranslateText("File"));
  std::string file, lines;
  std::thread worker([&] {
    file = translator->TranslateText("File");
    lines = translator->TranslateText("Line one\nLine two");
  });
  worker.join();
  EXPECT_EQ("File", file);
  // Unlike the main thread, the worker gets even the line feeds unchanged, with no "\r\n"
  // conversion.
  EXPECT_EQ("Line one\nLine two", lines);
}

TEST_F(Translator, CatalogThatIsNotUtf8IsReportedOnceAndTurnsTranslationOff) {
  struct Row {
    const char* name;
    std::string contentType;
  } rows[] = {{"latin1", "text/plain; charset=ISO-8859-1"}, {"no content type", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row compiles its own "xx" catalog, so earlier reports are cleared to count only this
    // row's report.
    reporter_.reports.clear();
    const std::string path =
        CompileCatalog(folder_, "xx", PoText({{"File", "Fichier"}}, row.contentType));
    auto translator = MakeTranslator("xx");
    EXPECT_EQ("File", translator->TranslateText("File"));
    EXPECT_EQ("File", translator->TranslateText("File"));
    // Once turned off, translation stays off for the whole instance: even the valid "de" catalog
    // is not used, and the problem is not reported again.
    translator->SetLanguage("de");
    EXPECT_EQ("File", translator->TranslateText("File"));
    ASSERT_EQ(1u, reporter_.reports.size());
    EXPECT_EQ("Localization problem", reporter_.reports[0].caption);
    EXPECT_EQ("The translation for the language code xx (in " + path +
                  ") does not have charset=utf-8 in its Content-Type. Translations are "
                  "turned off.",
              reporter_.reports[0].text);
  }
}

// Compiles a one-entry catalog and returns its raw bytes, so a test can corrupt single words of a
// real file.
std::string ValidCatalogBytes(const std::string& folder) {
  const std::string path = CompileCatalog(folder, "valid", PoText({{"File", "Datei"}}));
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes value as four bytes, least significant first. For example, 0x00020000 at offset 4 becomes
// the bytes 00 00 02 00.
void PutWord(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

TEST_F(Translator, InvalidCatalogFailsTheLookupThatOpensIt) {
  const std::string valid = ValidCatalogBytes(folder_);
  std::string badMagic = valid, badRevision = valid, tableOutside = valid, textOutside = valid;
  PutWord(badMagic, 0, 0x12345678);
  PutWord(badRevision, 4, 0x00020000);
  // The word at offset 12 is set to the file's own size, so the table it points to starts past the
  // end of the data.
  PutWord(tableOutside, 12, static_cast<uint32_t>(valid.size()));
  PutWord(textOutside, 28 + 4, static_cast<uint32_t>(valid.size()));  // the header key's offset
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {{"empty", ""},
              {"text", "msgid \"File\"\nmsgstr \"Datei\"\n"},
              {"bad magic", badMagic},
              {"major revision 2", badRevision},
              {"truncated", valid.substr(0, valid.size() / 2)},
              {"table outside", tableOutside},
              {"text outside", textOutside}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The catalog is written straight to the path the translator opens for "xx", with whatever
    // bytes the row holds.
    const std::string path = folder_ + "/xx/LC_MESSAGES/default.mo";
    sweepline::test::WriteFile(path, row.bytes);
    auto translator = MakeTranslator("xx");
    try {
      translator->TranslateText("File");
      ADD_FAILURE() << "no error";
    } catch (const EGGIOError& e) {
      EXPECT_EQ("This file is not a valid GNU gettext mo file: " + path, std::string(e.what()));
    }
    // A second lookup after the failure neither throws again nor translates; the catalog stays
    // unused.
    EXPECT_EQ("File", translator->TranslateText("File"));
  }
}

TEST_F(Translator, FolderInPlaceOfACatalogIsInvalid) {
  // A folder at the catalog's path must be rejected as a catalog, not opened as one.
  sweepline::test::WriteFile(folder_ + "/xx/LC_MESSAGES/default.mo/inside", "");
  auto translator = MakeTranslator("xx");
  EXPECT_THROW(translator->TranslateText("File"), EGGIOError);
}

}  // namespace
