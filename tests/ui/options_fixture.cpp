/*
 * Provides the helpers the options-dialog and about-box tests share. A fixed table of dialog texts
 * plus the licence lines, and a reader for the msgid strings of the catalog template, let a test
 * check that every text is in the template. PseudoTranslation turns each text into a recognisable
 * per-language string, and InstallLanguageCatalogs compiles those strings into catalogs once per
 * process. The event helpers send synthetic mouse, enter and leave events straight to widgets, and
 * AnswerInputBox answers a modal input box by polling for it from a timer. RecordingDesktop puts a
 * recording "xdg-open" ahead on PATH for its lifetime and restores PATH afterwards.
 */
#include "ui/options_fixture.h"

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QInputDialog>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "i18n/gnugettext.h"
#include "platform/resources.h"
#include "support/i18n_catalogs.h"
#include "support/sandbox.h"
#include "ui/license_rich_text.h"
#include "ui/ui_fixture.h"

namespace sweepline::test {
namespace {

// Source texts, exactly as the program passes them to the catalog, including format specifiers;
// DialogCatalogTexts adds the licence lines to these.
const char* const kDialogTexts[] = {
    // options dialog
    "Options", "General", "Advanced", "&OK", "&Cancel", "&Default",
    "Resets settings to default values.", "Delete files", "Normally remove",
    "Removes files (recovery tool might be able to recover deleted files).", "Move to the Trash",
    "Moves deleted files to the Trash, from where they can be restored.", "Shred",
    "Overwrites files with random data and erases them to make sure that the files are "
    "permanently gone.",
    "Display confirmation dialog", "Displays a delete conformation dialog.", "Browsers",
    "Choose browser which you would like to inlcude into the cleaning process.",
    "Chrome / Chromium", "Internet Explorer", "Mozilla Firefox", "Opera", "Safari", "Cookies",
    "Removes the browser cookies.", "Cache", "Removes the browser cache.", "History",
    "Removes the browser history.", "Additional options", "File search masks",
    "Deletes all files which fit to one of the file search masks.", "Temporary directory",
    "Empties the temporary directory.", "Recently used documents",
    "Removes the list from recently used documents.", "Trash", "Empties the Trash.",
    "Old Update files", "Removes unused old system update files.", "System logs",
    "Removes old, rotated system logs.", "Journal archives",
    "Removes archived and damaged journal files of the system log, never the journals in use.",
    "Thumbnails",
    "Removes old thumbnails of pictures and documents; they are made again when needed.",
    "Crash reports",
    "Removes old crash reports and memory dumps of programs that stopped unexpectedly.",
    "Application caches",
    "Removes old caches of applications, except those on the keep-list and those in use.",
    "These settings are only for advanced users who have sufficient knowledge about the "
    "dangers of changing them.",
    "You should not change these settings unless you know what effect the changes will have "
    "on your system.",
    "File search masks (wildcards)", "File exceptions (wildcards)",
    "Directory exceptions (wildcards)", "Add", "Remove",
    "Minimum age of temporary files (hours):",
    "Entries of the temporary folders that changed more recently are kept; 0 takes them all.",
    "Every file which fits one off this mask will be deleted.",
    "Every file which fits one off this exception masks won't be deleted.",
    "Every directory with its content which fits one off this exception masks won't be "
    "deleted.",
    "File search mask", "Assign file search mask (e.g. *.tmp).", "File exception",
    "Assign a file exception (e.g. system.bak).", "Directory exception",
    "Assign a directory exception (e.g. My Documents).", "'%s' is an invalid mask at (%d)",
    // about box
    "About...", "About", "License", "Update", "Web site:", "Support:", "Product information",
    "Check for update",
    "To ensure you're using the latest version, click on the \nUpdates button below.",
    "&Updates...", "Copyright \u00a9 2026-%d %s. All rights reserved.",
    "Copyright \u00a9 %d %s. All rights reserved."};

// Whole file as bytes; a file that cannot be opened yields an empty string, which Opened relies on
// before anything was recorded.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of a quoted PO string ("..." with C escapes) that begins at `line`.
std::string PoString(const std::string& line) {
  std::string text;
  // Starts just after the first quote and stops at the next unescaped quote, so `msgid "a\"b"`
  // yields a"b.
  for (size_t i = line.find('"') + 1; i < line.size() && line[i] != '"'; ++i) {
    // A backslash that is the last character of the line is kept as it is.
    if (line[i] != '\\' || i + 1 >= line.size()) {
      text += line[i];
      continue;
    }
    const char escaped = line[++i];
    text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
  }
  return text;
}

}  // namespace

const std::vector<std::string>& DialogCatalogTexts() {
  // Built once on first use; a blank licence line is dropped because it is no text to translate.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all(std::begin(kDialogTexts), std::end(kDialogTexts));
    for (const QString& line : LicenseText().split(QLatin1Char('\n')))
      if (!line.isEmpty()) all.push_back(line.toStdString());
    return all;
  }();
  return texts;
}

std::vector<std::string> TemplateTexts() {
  std::vector<std::string> texts;
  std::istringstream lines(ReadAll(QT_TESTCASE_SOURCEDIR "/../po/default.pot"));
  bool inMsgid = false;
  for (std::string line; std::getline(lines, line);) {
    // A "msgid " line opens an entry; "msgid_plural" does not match (underscore, not blank) and
    // ends the entry like msgstr and comment lines do.
    if (line.rfind("msgid ", 0) == 0) {
      texts.push_back(PoString(line));
      inMsgid = true;
    } else if (inMsgid && line.rfind("\"", 0) == 0) {
      texts.back() += PoString(line);
    } else {
      inMsgid = false;
    }
  }
  return texts;
}

const std::vector<MenuLanguage>& MenuLanguages() {
  // Language codes with the object names of their language-menu actions, in menu order; the tests
  // trigger each action by that name.
  static const std::vector<MenuLanguage> languages = {{"nl", "miDutch"},    {"en", "miEnglish"},
                                                      {"fr", "miFrench"},   {"de", "miGerman"},
                                                      {"ja", "miJapanese"}, {"tr", "miTurkish"}};
  return languages;
}

QString PseudoTranslation(const std::string& code, const QString& english) {
  if (code == "de") return QString::fromStdString(PseudoGerman(english.toStdString()));
  if (code == "en") return english;
  // Every other code prefixes the text, e.g. "fr" and "Add" give "[fr] Add", so a test can tell
  // which catalog a shown text came from.
  return QStringLiteral("[%1] %2").arg(QString::fromStdString(code), english);
}

void InstallLanguageCatalogs() {
  // The catalogs are compiled once per process; later calls return at once.
  static bool installed = false;
  if (installed) return;
  installed = true;
  // "de" and "en" are not compiled here, and PseudoTranslation handles both without a prefix.
  for (const char* code : {"nl", "fr", "ja", "tr"}) {
    PoEntries entries;
    for (const std::string& text : CatalogTexts())
      entries.push_back(
          {text, PseudoTranslation(code, QString::fromStdString(text)).toStdString()});
    CompileCatalog(DefaultInstance().CatalogFolder(), code, PoText(entries));
  }
}

void AnswerInputBox(const QString& text, bool accept, std::function<void(QInputDialog*)> seen) {
  // Parented to qApp so it outlives the caller; it must be armed before the click that opens the
  // box, because the box's own event loop blocks that click until it is answered.
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [=] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    // Keeps polling every 5 ms until a visible QInputDialog is the active modal widget.
    if (box == nullptr || !box->isVisible()) return;
    // Stopped and freed on the first hit, so each call answers just one box.
    poll->stop();
    poll->deleteLater();
    // `seen` runs before the text is set, so it reads the box's initial text, title and prompt.
    if (seen) seen(box);
    box->setTextValue(text);
    accept ? box->accept() : box->reject();
  });
  poll->start();
}

void ClickButton(QAbstractButton* button) {
  const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
  // Check boxes and radio buttons are clicked 8 pixels in and halfway down, e.g. (8, 10) for one
  // 20 pixels high; other buttons at their centre.
  const QPoint at = boxed ? QPoint(8, button->height() / 2) : button->rect().center();
  QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

void HoverOnto(QWidget* control) {
  // Local, scene and global positions all (1, 1); sendEvent runs the widget's handlers before
  // returning.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(control, &enter);
}

void HoverOff(QWidget* control) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(control, &leave);
}

void MoveMouse(QWidget* widget, QPoint at) {
  // Carries both the local and the mapped global position, with no button held, and is delivered
  // synchronously.
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

RecordingDesktop::RecordingDesktop() : folder_(MakeFixtureDir("desktop")) {
  const std::string program = folder_ + "/xdg-open";
  // The script appends its first argument and a newline to "opened" in the same folder, one line
  // per call.
  WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + folder_ + "/opened'\n");
  // 0755 makes the script executable so the PATH search can run it.
  chmod(program.c_str(), 0755);
  // An unset PATH is saved as empty; prepending the folder puts this script ahead of any system
  // xdg-open.
  old_path_ = getenv("PATH") != nullptr ? getenv("PATH") : "";
  setenv("PATH", (folder_ + ":" + old_path_).c_str(), 1);
}

// Restores the PATH saved at construction.
RecordingDesktop::~RecordingDesktop() { setenv("PATH", old_path_.c_str(), 1); }

std::vector<std::string> RecordingDesktop::Opened(size_t count) const {
  std::vector<std::string> lines;
  // The script runs in another process, so the file is reread on each try until `count` lines are
  // present; more may be returned.
  WaitUntil([&] {
    lines.clear();
    const QString text = QString::fromStdString(ReadAll(folder_ + "/opened"));
    QStringList entries = text.split(QLatin1Char('\n'));
    // Each entry ends with a line break, so the split leaves a trailing empty element; an empty or
    // missing file gives [""] and thus no entries.
    entries.removeLast();  // after the last line break
    for (const QString& line : entries) lines.push_back(line.toStdString());
    return lines.size() >= count;
  });
  return lines;
}

}  // namespace sweepline::test
