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
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QString full = QString::fromStdString(code);
  for (const QString& candidate : {full, full.left(2)}) {
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (loaded->load(QStringLiteral("qtbase_") + candidate, folder)) {
      QCoreApplication::installTranslator(loaded);
      translator = loaded;
      return;
    }
    delete loaded;
  }
}
