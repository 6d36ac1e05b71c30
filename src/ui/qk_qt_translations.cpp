/*
 * Keeps at most one Qt translator installed. Each call removes and deletes the previous one, then
 * loads qtbase for the code from Qt's translations folder.
 */
#include "ui/qk_qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void InstallQtTranslations(const std::string& code) {
  static QTranslator* translator = nullptr;
  if (translator != nullptr) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
  }
  // "qtbase_de_DE" falls back to "qtbase_de" by itself.
  auto* loaded = new QTranslator(QCoreApplication::instance());
  if (loaded->load(QStringLiteral("qtbase_") + QString::fromStdString(code),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
  } else {
    // If the load fails, the new translator is deleted, so Qt's texts stay in English.
    delete loaded;
  }
}
