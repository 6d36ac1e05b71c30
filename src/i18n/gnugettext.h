// The translation layer: every text the user sees is written in English and looked up in
// the GNU gettext catalog of the current language (domain "default"). The catalog of language
// L lies at <catalog folder>/L/LC_MESSAGES/default.mo, or at the same place with the first two
// characters of L; a language without a catalog ("C", "es_ES") uses the English catalog "en",
// whose words may differ from the keys. The texts of a catalog must be UTF-8.
// Linux: looked up through the C library's gettext; Windows: through the program's own
// .mo reader (i18n/mo_catalog.cpp).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/catalog_marker.h"

// A catalog file that exists but is not a valid GNU gettext catalog. The text is
// "This file is not a valid GNU gettext mo file: " followed by the file's path.
class EGGIOError : public std::runtime_error {
 public:
  explicit EGGIOError(const std::string& text) : std::runtime_error(text) {}
};

// A call of the translation layer that breaks its rules (a programming error).
class EGGProgrammingError : public std::runtime_error {
 public:
  explicit EGGProgrammingError(const std::string& text) : std::runtime_error(text) {}
};

// Shows the user a problem of the translation layer. The window program shows a message box;
// the default prints to standard error.
class TTranslationProblemReporter {
 public:
  virtual ~TTranslationProblemReporter() = default;
  // Called on the translator's thread, during the lookup that met the problem.
  virtual void ReportProblem(const std::string& caption, const std::string& text) = 0;
};

class TGnuGettextInstance {
 public:
  // The translator of the catalogs in `catalogFolder` (by default the resource "locale", see
  // ResourcePath). The calling thread becomes the translator's thread: the only one whose
  // lookups are translated and the only one that may switch the language. The language is
  // DetectLanguage() at first.
  TGnuGettextInstance();
  explicit TGnuGettextInstance(std::string catalogFolder);

  // The translation of `text` in the current language, or `text` itself. The key is `text`
  // without its carriage returns; in the result every line feed is preceded by a carriage
  // return. The first lookup after a language change opens the catalog (once; a missing
  // catalog leaves every text in English without a word). A catalog that is not UTF-8 is
  // reported through the problem reporter and turns translation off for the life of this
  // translator. Throws EGGIOError when the catalog is invalid (later lookups give English).
  // On any thread but the translator's, returns `text` unchanged; safe to call from there.
  std::string TranslateText(const std::string& text);

  // The translation of the text with a count `n`: `singular` and `plural` are the English
  // forms (for 1 and for any other count), the catalog's entry holds the language's forms
  // and its "Plural-Forms" rule picks the one for `n`. Otherwise as TranslateText; without a
  // translation, the English form for `n`.
  std::string TranslatePlural(const std::string& singular, const std::string& plural,
                              uint64_t n);

  // Makes `code` (such as "de", "de_DE", "C") the current language; the next lookup opens
  // its catalog. Only the translator's thread may call it.
  void SetLanguage(const std::string& code);

  // The current language code (at first the environment's, see DetectLanguage).
  std::string GetCurrentLanguage() const;

  // The folder the catalogs are looked for in.
  const std::string& CatalogFolder() const { return catalogFolder_; }

  // Reports later problems to `reporter` (not owned; it must outlive its use here), or to
  // standard error again when null.
  void SetProblemReporter(TTranslationProblemReporter* reporter);

 private:
  enum class CatalogState { NotTried, Missing, Open };

  // Whether a catalog of the current language is open, trying to open it once.
  bool CatalogOpen();
  void ReportCharsetProblem(const std::string& path);

  std::string catalogFolder_;
  std::string language_;
  std::thread::id owner_;
  CatalogState state_ = CatalogState::NotTried;
  bool translationOff_ = false;
  TTranslationProblemReporter* reporter_;
};

// The one translator of the process, created by the first call, whose thread becomes the
// translator's thread: programs call it first thing on their main thread.
TGnuGettextInstance& DefaultInstance();

// Shorthand for DefaultInstance().TranslateText(text).
std::string TranslateText(const std::string& text);

// Shorthand for DefaultInstance().TranslatePlural(singular, plural, n).
std::string TranslatePlural(const std::string& singular, const std::string& plural, uint64_t n);
