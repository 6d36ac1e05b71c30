/*
 * Runs the window program from start to exit. In order it handles the usage request, the hand-off
 * to an already running copy, the branding and icon checks, the command line, the configuration
 * and language, and then the windows and the event loop. The windows live in the globals FrmMain,
 * FrmOptions, FrmAbout, FrmSelect and FrmDeleted; CreateDialogs makes them with the main window
 * passed first, and FreeWindows clears them.
 */
#include "ui/qk_startup.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <cstdio>

#include "front/qk_helper.h"
#include "front/usage_text.h"
#include "i18n/qt/gnugettext_qt.h"
#include "platform/resources.h"
#include "system/UtilFuncs.h"
#include "ui/qk_frm_about.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/qk_frm_select.h"
#include "ui/qk_language.h"
#include "ui/qk_single_instance.h"

namespace {

// Start-up can't go on: tells the user on standard error and, with a display, in a box.
void ReportStartupError(const QString& text) {
  std::fprintf(stderr, "sweepline: %s\n", text.toLocal8Bit().constData());
  QMessageBox::critical(nullptr, QStringLiteral("Sweepline"), text);
}

// The error when the icon can't be read, naming the file.
QString UnreadableIconText(const std::string& path) {
  return QStringLiteral("Cannot read the program's icon \"%1\".").arg(QString::fromStdString(path));
}

bool IsReadableFile(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return info.isFile() && info.isReadable();
}

std::vector<std::string> ArgumentsOf(const QApplication& app) {
  std::vector<std::string> arguments;
  const QStringList all = app.arguments();
  // Index 0, the program path, is left out.
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
  return arguments;
}

}  // namespace

TFrmMain* CreateWindows(TQKConfig& config, bool autorun) {
  auto* main = new TFrmMain(config);
  main->SetAutorun(autorun);
  return CreateDialogs(main, config);
}

TFrmMain* CreateDialogs(TFrmMain* main, TQKConfig& config) {
  FrmMain = main;
  FrmOptions = new TFrmOptions(main, config);
  FrmAbout = new TFrmAbout(main);
  FrmSelect = new TFrmSelect(main);
  FrmDeleted = new TFrmDeleted(main);
  return main;
}

void FreeWindows() {
  // Only the main window is deleted; the dialog pointers are just cleared.
  delete FrmMain;
  FrmMain = nullptr;
  FrmOptions = nullptr;
  FrmAbout = nullptr;
  FrmSelect = nullptr;
  FrmDeleted = nullptr;
}

int RunSweepline(QApplication& app) {
  if (AsksForUsage(ArgumentsOf(app))) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  TQKSingleInstance instance;
  // A later copy wakes the first and exits with 0, whether or not the message got through.
  if (!instance.IsFirst()) {
    instance.ActivateRunning();
    return 0;
  }
  // A failed listen is ignored: this copy still runs, but later copies can't wake it.
  instance.Listen();

  ShowTranslationProblemsInMessageBoxes();
  TP_GlobalIgnoreWholeClass(QFont::staticMetaObject);
  try {
    app.setApplicationName(QString::fromStdString(ReadBranding("Name", "")));
  } catch (const EBrandingFileError& error) {
    ReportStartupError(QString::fromStdString(error.what()));
    return 1;
  }
  const std::string icon = ResourcePath("icon.ico");
  // Needs both a readable file and an image format Qt can read it as.
  if (!IsReadableFile(icon) || !QImageReader(QString::fromStdString(icon)).canRead()) {
    ReportStartupError(UnreadableIconText(icon));
    return 1;
  }
  app.setWindowIcon(QIcon(QString::fromStdString(icon)));

  Helper = std::make_unique<TQKHelper>();
  TQKCommandLine commandLine;
  try {
    commandLine = Helper->ParseCommandLine(ArgumentsOf(app));
  } catch (const ECommandLineError& error) {
    ReportStartupError(QString::fromStdString(error.what()));
    return ECommandLineError::kExitCode;
  }
  auto config = std::make_unique<TQKConfig>(commandLine.ConfigPath);
  config->Load();
  // The language is set before the helper builds its texts and before any window is made.
  SwitchLanguage(config->Settings.Language);
  Helper->BuildTexts();

  TFrmMain* main = CreateWindows(*config, commandLine.Autorun);
  QObject::connect(&instance, &TQKSingleInstance::Activated, main, &TFrmMain::aeMainAppMessage);
  main->show();
  int result = app.exec();
  // A nonzero code from the event loop is kept; otherwise the main window's own exit status is
  // returned.
  if (result == 0) result = main->ExitStatus();
  // The windows, which were given the configuration by reference, are freed before it, and the
  // helper goes last.
  FreeWindows();
  config.reset();
  Helper.reset();
  return result;
}
