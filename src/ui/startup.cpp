/*
 * Connects the shared start-up sequence to Qt and then runs the window program. TQtStartupHost
 * answers each step StartProgram asks for: the usage, the single-instance guard, the title, the
 * icon, the language and errors. RunSweepline then builds the windows, ties the guard's Activated
 * signal to the main window, runs the event loop and frees the windows. FrmMain and the dialog
 * globals are set together by CreateDialogs and cleared together by FreeWindows. The host, and
 * with it the instance lock, lives on RunSweepline's stack until the loop has ended.
 */
#include "ui/startup.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <cstdio>

#include "front/startup_sequence.h"
#include "i18n/qt/gnugettext_qt.h"
#include "ui/qk_frm_about.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/qk_frm_select.h"
#include "ui/language.h"
#include "ui/single_instance.h"

namespace {

// A path counts only when it names a regular file that can be read, so a folder or a missing path
// gives false.
bool IsReadableFile(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return info.isFile() && info.isReadable();
}

std::vector<std::string> ArgumentsOf(const QApplication& app) {
  std::vector<std::string> arguments;
  const QStringList all = app.arguments();
  // Starts at 1 to leave out the program's own path, so a start with no arguments yields an empty
  // vector.
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
  return arguments;
}

// Start-up with Qt: the usage on standard output, errors there and in a box.
class TQtStartupHost : public TQKStartupHost {
 public:
  explicit TQtStartupHost(QApplication& app) : app_(app) {}
  TQKSingleInstance& Instance() { return instance_; }

  void ShowUsage(const std::string& text) override { std::fputs(text.c_str(), stdout); }
  // A second instance hands over to the running one and returns false whether or not the message
  // was delivered. The first starts listening, and it still runs when Listen fails.
  bool BecomeFirstInstance() override {
    if (!instance_.IsFirst()) {
      instance_.ActivateRunning();
      return false;
    }
    instance_.Listen();
    return true;
  }
  void Prepare() override {
    ShowTranslationProblemsInMessageBoxes();
    TP_GlobalIgnoreWholeClass(QFont::staticMetaObject);
  }
  void UseTitle(const std::string& title) override {
    app_.setApplicationName(QString::fromStdString(title));
  }
  bool UseIcon(const std::string& path) override {
    // Checked first, so that a missing or undecodable file comes back as false and the window icon
    // is left unchanged.
    if (!IsReadableFile(path) || !QImageReader(QString::fromStdString(path)).canRead())
      return false;
    app_.setWindowIcon(QIcon(QString::fromStdString(path)));
    return true;
  }
  void UseLanguage(const std::string& code) override { SwitchLanguage(code); }
  void ReportStartupError(const std::string& text) override {
    // The text goes both to standard error, in the local 8-bit encoding, and into a modal box, so
    // it is seen from a terminal and from a desktop start.
    std::fprintf(stderr, "sweepline: %s\n", QString::fromStdString(text).toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QStringLiteral("Sweepline"), QString::fromStdString(text));
  }

 private:
  QApplication& app_;
  // Constructed with the host, so the lock is tried before StartProgram runs and is held until
  // RunSweepline returns.
  TQKSingleInstance instance_;
};

}  // namespace

TFrmMain* CreateWindows(TQKConfig& config, bool autorun) {
  auto* main = new TFrmMain(config);
  main->SetAutorun(autorun);
  return CreateDialogs(main, config);
}

// FrmMain is set before the dialogs are made, and each dialog takes `main` as its parent, so
// deleting the main window frees them all.
TFrmMain* CreateDialogs(TFrmMain* main, TQKConfig& config) {
  FrmMain = main;
  FrmOptions = new TFrmOptions(main, config);
  FrmAbout = new TFrmAbout(main);
  FrmSelect = new TFrmSelect(main);
  FrmDeleted = new TFrmDeleted(main);
  return main;
}

// Only FrmMain is deleted; the other globals are just cleared, because their dialogs went with
// their parent.
void FreeWindows() {
  delete FrmMain;
  FrmMain = nullptr;
  FrmOptions = nullptr;
  FrmAbout = nullptr;
  FrmSelect = nullptr;
  FrmDeleted = nullptr;
}

int RunSweepline(QApplication& app) {
  TQtStartupHost host(app);
  TQKStartedProgram started;
  // A value means start-up has already ended (usage shown, handed over, or an error) and holds the
  // exit code; no windows are made.
  if (const std::optional<int> ended = StartProgram(ArgumentsOf(app), host, started)) return *ended;
  TFrmMain* main = CreateWindows(*started.Config, started.Autorun);
  QObject::connect(&host.Instance(), &TQKSingleInstance::Activated, main,
                   &TFrmMain::aeMainAppMessage);
  main->show();
  int result = app.exec();
  // Only a clean loop exit defers to the main window's own status; a non-zero code from exec is
  // kept.
  if (result == 0) result = main->ExitStatus();
  FreeWindows();
  return result;
}
