/*
 * Switches the program's language in two layers. OpenLanguage opens the program's own catalog and
 * returns a problem text, then a Qt translator for the same code replaces the one installed
 * before. Catalog problems found later reach the user through a reporter that shows message boxes.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include "front/language_switch.h"
#include "i18n/gnugettext.h"

namespace {

class TMessageBoxReporter : public TTranslationProblemReporter {
 public:
  void ReportProblem(const std::string& caption, const std::string& text) override {
    QMessageBox::warning(nullptr, QString::fromStdString(caption), QString::fromStdString(text));
  }
};

void InstallQtTranslations(const std::string& code) {
  // One translator lives across calls, and the previous one is removed and deleted before the next
  // loads, so repeated switches never leave two Qt translators installed.
  static QTranslator* translator = nullptr;
  if (translator != nullptr) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
  }
  auto* loaded = new QTranslator(QCoreApplication::instance());
  if (loaded->load(QStringLiteral("qtbase_") + QString::fromStdString(code),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
  } else {
    // When no qtbase file loads for `code` (for example "C"), no Qt translator stays installed, so
    // Qt's own texts are untranslated.
    delete loaded;
  }
}

}  // namespace

void SwitchLanguage(const std::string& code) {
  const std::string problem = OpenLanguage(code);
  // The problem is shown only after Qt's translator is switched, so the message box already uses
  // the new language's standard texts.
  InstallQtTranslations(code);
  if (!problem.empty())
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(),
                          QString::fromStdString(problem));
}

void ShowTranslationProblemsInMessageBoxes() {
  // Static, because only its address is handed over and it must stay valid for every report that
  // comes later.
  static TMessageBoxReporter reporter;
  DefaultInstance().SetProblemReporter(&reporter);
}
