/*
 * Implements the translator. Each lookup on the owning thread strips carriage returns to form the
 * key and opens the current language's catalog lazily through CatalogOpen. It then looks the key
 * up through libintl_catalog.h and puts carriage returns back before line feeds. SetLanguage
 * resets the catalog state so that the next lookup reopens. A charset problem sets translationOff_
 * for the translator's whole life. Problems go to a reporter, which writes to standard error
 * unless replaced. The free functions route through one static instance made on first use.
 */
#include "i18n/gnugettext.h"

#include <cstdio>

#include "i18n/detect_language.h"
#include "i18n/fill_format.h"
#include "i18n/libintl_catalog.h"
#include "i18n/mo_file.h"
#include "platform/contract_checks.h"
#include "platform/resources.h"

namespace {

class StandardErrorReporter : public TTranslationProblemReporter {
 public:
  void ReportProblem(const std::string& caption, const std::string& text) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
};

StandardErrorReporter& DefaultReporter() {
  static StandardErrorReporter reporter;
  return reporter;
}

std::string WithoutCarriageReturns(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c != '\r') result += c;
  }
  return result;
}

// A line feed that already follows a carriage return gets no second one, so "a\r\nb" stays as it
// is and "a\nb" becomes "a\r\nb".
std::string WithCarriageReturnsBeforeLineFeeds(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
    result += text[i];
  }
  return result;
}

// The text of a failed check in the interface language: its format is looked up first.
std::string TranslatedAssertionText(const std::string& message, const std::string& unit,
                                    int line) {
  return FillFormat(TranslateText("%s (%s, line %d)"), {message, unit, std::to_string(line)});
}

// Failed checks speak the interface language as soon as the text lookup is linked in.
[[maybe_unused]] const bool assertionsTranslated =
    (SetAssertionText(&TranslatedAssertionText), true);

}  // namespace

TGnuGettextInstance::TGnuGettextInstance() : TGnuGettextInstance(ResourcePath("locale")) {}

TGnuGettextInstance::TGnuGettextInstance(std::string catalogFolder)
    : catalogFolder_(std::move(catalogFolder)),
      language_(DetectLanguage()),
      owner_(std::this_thread::get_id()),
      reporter_(&DefaultReporter()) {
  // The domain is bound at construction, so it is in place before the first lookup.
  BindDefaultDomain(catalogFolder_);
}

std::string TGnuGettextInstance::TranslateText(const std::string& text) {
  // Other threads get `text` back untouched, carriage returns included, and never touch the
  // process-wide catalog state.
  if (std::this_thread::get_id() != owner_) return text;
  const std::string key = WithoutCarriageReturns(text);
  // An empty key would fetch the catalog's header entry. A key with a NUL would be cut short once
  // passed as a C string. So both skip the lookup and return the key.
  const bool canLookUp = !key.empty() && key.find('\0') == std::string::npos;
  const std::string result = canLookUp && CatalogOpen() ? LookUpInCatalog(key) : key;
  return WithCarriageReturnsBeforeLineFeeds(result);
}

std::string TGnuGettextInstance::TranslatePlural(const std::string& singular,
                                                 const std::string& plural, uint64_t n) {
  // Off the owner's thread the English form is picked by the count alone, for example n = 0 gives
  // `plural`.
  if (std::this_thread::get_id() != owner_) return n == 1 ? singular : plural;
  const std::string english = WithoutCarriageReturns(n == 1 ? singular : plural);
  const std::string key = WithoutCarriageReturns(singular);
  const bool canLookUp = !key.empty() && key.find('\0') == std::string::npos &&
                         plural.find('\0') == std::string::npos;
  // The plural form is stripped of carriage returns too, so that the fallback inside the lookup
  // matches `english`.
  const std::string result = canLookUp && CatalogOpen()
                                 ? LookUpPluralInCatalog(key, WithoutCarriageReturns(plural), n)
                                 : english;
  return WithCarriageReturnsBeforeLineFeeds(result);
}

void TGnuGettextInstance::SetLanguage(const std::string& code) {
  QK_ASSERT(std::this_thread::get_id() == owner_);
  language_ = code;
  // translationOff_ is left as it is, so after a charset problem a language change does not turn
  // translation back on.
  state_ = CatalogState::NotTried;
}

std::string TGnuGettextInstance::GetCurrentLanguage() const { return language_; }

void TGnuGettextInstance::SetProblemReporter(TTranslationProblemReporter* reporter) {
  reporter_ = reporter ? reporter : &DefaultReporter();
}

bool TGnuGettextInstance::CatalogOpen() {
  if (translationOff_) return false;
  // Once tried, the answer is cached: a Missing catalog is not looked for again until SetLanguage.
  if (state_ != CatalogState::NotTried) return state_ == CatalogState::Open;
  // Missing is set before the attempt, so an EGGIOError thrown by ReadCatalogHeader leaves the
  // state Missing and later lookups give English.
  state_ = CatalogState::Missing;
  TCatalogFile catalog = CatalogFileOf(catalogFolder_, language_);
  // "C" and languages without a catalog show English: the English catalog's words.
  if (catalog.Path.empty()) catalog = CatalogFileOf(catalogFolder_, "en");
  if (catalog.Path.empty()) return false;
  if (!HasUtf8Charset(ReadCatalogHeader(catalog.Path))) {
    translationOff_ = true;
    ReportCharsetProblem(catalog.Path);
    return false;
  }
  // catalog.Language may be the two-letter prefix of the code or "en", whichever file was found.
  SelectCatalog(catalogFolder_, catalog.Language);
  state_ = CatalogState::Open;
  return true;
}

void TGnuGettextInstance::ReportCharsetProblem(const std::string& path) {
  // The caption and the text are only marked with GG_TEXT_NOOP; they reach the reporter
  // untranslated.
  reporter_->ReportProblem(
      GG_TEXT_NOOP("Localization problem"),
      FillFormat(GG_TEXT_NOOP("The translation for the language code %s (in %s) does not have "
                              "charset=utf-8 in its Content-Type. Translations are turned off."),
                 {language_, path}));
}

// A function-local static, created on the first call; the thread of that call becomes its owner.
TGnuGettextInstance& DefaultInstance() {
  static TGnuGettextInstance instance;
  return instance;
}

std::string TranslateText(const std::string& text) { return DefaultInstance().TranslateText(text); }

std::string TranslatePlural(const std::string& singular, const std::string& plural, uint64_t n) {
  return DefaultInstance().TranslatePlural(singular, plural, n);
}
