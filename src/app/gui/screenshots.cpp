// Renders the main window (idle and during a deletion), the found-files and deleted-files
// dialogs (with a realistic list), the options dialog (both tabs) and the about box (all three
// tabs), in English and German, with the light and a dark palette, to PNG files for the
// documentation:
//   sweepline-screenshots OUTPUT_FOLDER [NAME_SUFFIX]
// NAME_SUFFIX ends every file name ("@2x" for the pictures at twice the scale, which the
// caller asks for with QT_SCALE_FACTOR). Runs on Qt's offscreen platform; reads the branding
// and catalogs next to the executable and never saves a configuration.
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>

#include "engine/qk_files.h"
#include "front/deletion_picture.h"
#include "front/qk_helper.h"
#include "i18n/qt/gnugettext_qt.h"
#include "system/UtilFuncs.h"
#include "ui/qk_frm_about.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/qk_frm_select.h"
#include "ui/language.h"
#include "ui/row_view.h"
#include "ui/startup.h"

namespace {

struct Sample {
  const char* path;
  int64_t size;
  uint8_t kind;
  uint8_t group;
  bool ticked;
};

// What a run on an ordinary desktop finds.
const Sample kSamples[] = {
    {"/home/alex/.cache/google-chrome/Default/Cache/Cache_Data/data_1", 1056768, kKindFile,
     grChromeCache, true},
    {"/home/alex/.cache/google-chrome/Default/Cache/Cache_Data/f_000a1c", 348160, kKindFile,
     grChromeCache, true},
    {"/home/alex/.cache/mozilla/firefox/k2x9.default-release/cache2/entries/0F3A9C", 73728,
     kKindFile, grFirefoxCache, true},
    {"/home/alex/.config/google-chrome/Default/Cookies", 524288, kKindFile, grChromeCookies, false},
    {"/home/alex/.local/share/recently-used.xbel", 18944, kKindFile, grRecentDocuments, true},
    {"/home/alex/.local/share/Trash/files/old-report.odt", 2361344, kKindFile, grRecycleBin, true},
    {"/home/alex/Projects/site/build.log", 8704, kKindFile, grSearchMasks, false},
    {"/home/alex/Projects/site/index.html.bak", 15360, kKindFile, grSearchMasks, true},
    {"/home/alex/Documents/~lock.budget.ods#", 94, kKindFile, grSearchMasks, true},
    {"/tmp/.org.chromium.Chromium.x5Tq2b", 0, kKindDirectory, grTemporaryDirectory, true},
    {"/tmp/tmp4s1q9wz3.tmp", 40960, kKindFile, grTemporaryDirectory, true},
    {"/var/cache/apt/archives/libreoffice-core_7.4.7-1_amd64.deb", 38912000, kKindFile,
     grOldUpdateFiles, true},
    {"/var/cache/apt/archives/firefox-esr_115.9.1esr-1_amd64.deb", 71786496, kKindFile,
     grOldUpdateFiles, true},
    {"/var/log/syslog.2.gz", 412672, kKindFile, grSystemLog, true},
    {"/var/log/apt/history.log.1.gz", 6144, kKindFile, grSystemLog, false},
    {"/var/tmp/systemd-coredump.tmp", 1536, kKindFile, grTemporaryDirectory, true},
};

void Save(QWidget* window, const QString& folder, const QString& name) {
  window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Grabs `dialog` once it shows, with `rows` selected, then closes it.
void GrabWhenShown(QDialog* dialog, const QString& folder, const QString& name) {
  auto* poll = new QTimer(dialog);
  QObject::connect(poll, &QTimer::timeout, [=] {
    if (!dialog->isVisible()) return;
    poll->deleteLater();
    auto* list = dialog->findChild<TQKRowView*>();
    list->setCurrentIndex(list->model()->index(3, 0));
    Save(dialog, folder, name);
    dialog->close();
  });
  poll->start(10);
}

// Shows `dialog` without a modal loop and saves a picture of each of its tabs, named in
// the tabs' order by `names` followed by `suffix`.
void SaveTabs(QDialog* dialog, const QString& folder, const QStringList& names,
              const QString& suffix) {
  auto* tabs = dialog->findChild<QTabWidget*>();
  dialog->show();
  for (int tab = 0; tab < names.size(); ++tab) {
    tabs->setCurrentIndex(tab);
    QApplication::processEvents();
    Save(dialog, folder, names[tab] + suffix);
  }
  tabs->setCurrentIndex(0);
  dialog->hide();
}

// A dark palette, as a desktop with a dark colour scheme gives the program.
QPalette DarkPalette() {
  QPalette dark;
  const QColor window(0x2b, 0x2d, 0x30), base(0x1e, 0x1f, 0x22), text(0xe6, 0xe6, 0xe6);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::ToolTipBase, base);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xf0));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  return dark;
}

void RenderLanguage(const std::string& code, const QString& folder, const QString& tail) {
  SwitchLanguage(code);
  Helper->BuildTexts();
  TQKConfig config(
      QDir::temp().filePath(QStringLiteral("sweepline-screenshots.dat")).toStdString());
  config.Settings.Language = code;
  config.Settings.Exceptions.FileMasks.clear();
  TFrmMain* main = CreateWindows(config, false);
  main->show();
  QApplication::processEvents();
  const QString suffix = QStringLiteral("-") + QString::fromStdString(code) + tail;
  Save(main, folder, QStringLiteral("main-window") + suffix);

  TQKFileList list(config);
  for (const Sample& sample : kSamples) {
    list.Add(sample.path, sample.size, sample.kind, sample.group);
    list.Items(list.Count() - 1).Ticked = sample.ticked;
    list.Items(list.Count() - 1).Deleted = sample.ticked;
  }
  ShowDeletionHalfway(*main, list, [&] {
    QApplication::processEvents();
    Save(main, folder, QStringLiteral("main-window-progress") + suffix);
  });
  GrabWhenShown(FrmSelect, folder, QStringLiteral("found-files") + suffix);
  FrmSelect->ShowFoundFiles(list);
  GrabWhenShown(FrmDeleted, folder, QStringLiteral("deleted-files") + suffix);
  FrmDeleted->ShowDeletedFiles(list, false);
  SaveTabs(FrmOptions, folder, {QStringLiteral("options-general"), QStringLiteral("options-advanced")},
           suffix);
  SaveTabs(FrmAbout, folder,
           {QStringLiteral("about"), QStringLiteral("about-license"), QStringLiteral("about-update")},
           suffix);
  FreeWindows();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: sweepline-screenshots OUTPUT_FOLDER [NAME_SUFFIX]\n");
    return 2;
  }
  const QString tail = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  app.setApplicationName(QString::fromStdString(ReadBranding("Name", "")));
  TP_GlobalIgnoreWholeClass(QFont::staticMetaObject);
  Helper = std::make_unique<TQKHelper>();
  const QPalette light = QApplication::palette();
  for (const char* code : {"en", "de"}) {
    QApplication::setPalette(light);
    RenderLanguage(code, folder, tail);
    QApplication::setPalette(DarkPalette());
    RenderLanguage(code, folder, QStringLiteral("-dark") + tail);
  }
  Helper.reset();
  return 0;
}
