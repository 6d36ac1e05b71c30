// Switching the language through the main window's language menu re-translates the options
// dialog and the about box into every language of the menu and back to English, while the
// about box keeps the captions it filled from the branding values.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <algorithm>

#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"
#include "support/sandbox.h"
#include "system/globals.h"
#include "ui/options_fixture.h"
#include "ui/qk_frm_about.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/license_rich_text.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// Which property of a widget a Text entry reads; Tab, Item and Lines use the entry's index.
enum class Part { Text, StatusTip, Tab, Item, Lines };

// One translated text of the options dialog ("O") or the about box ("A").
struct Text {
  // 'O' for the options dialog, 'A' for the about box.
  char window;
  // objectName of the widget, or of the window itself.
  const char* object;
  Part part;
  // Tab index, list row or plain-text line number; 0 where the part has none.
  int index;
  // Source text; ExpectTexts compares the widget against its pseudo translation.
  const char* english;
};

// A sample of texts from both dialogs, covering each Part, several tabs and list items, and two
// licence lines.
const std::vector<Text>& Texts() {
  static const std::vector<Text> texts = {
      {'O', "FrmOptions", Part::Text, 0, "Options"},
      {'O', "pgcOptions", Part::Tab, 0, "General"},
      {'O', "pgcOptions", Part::Tab, 1, "Advanced"},
      {'O', "gbDeleteFiles", Part::Text, 0, "Delete files"},
      {'O', "rbtnRemove", Part::Text, 0, "Normally remove"},
      {'O', "rbtnRemove", Part::StatusTip, 0,
       "Removes files (recovery tool might be able to recover deleted files)."},
      {'O', "rbtnMoveToRecycleBin", Part::Text, 0, "Move to the Trash"},
      {'O', "rbtnShred", Part::StatusTip, 0,
       "Overwrites files with random data and erases them to make sure that the files are "
       "permanently gone."},
      {'O', "cbConformationDialog", Part::Text, 0, "Display confirmation dialog"},
      {'O', "clbBrowsers", Part::StatusTip, 0,
       "Choose browser which you would like to inlcude into the cleaning process."},
      {'O', "clbBrowsers", Part::Item, 0, "Chrome / Chromium"},
      {'O', "clbBrowsers", Part::Item, 2, "Mozilla Firefox"},
      {'O', "cbHistory", Part::Text, 0, "History"},
      {'O', "gbAdditionalOptions", Part::Text, 0, "Additional options"},
      {'O', "cbRecycleBin", Part::Text, 0, "Trash"},
      {'O', "cbSystemLog", Part::StatusTip, 0, "Removes old, rotated system logs."},
      {'O', "lblAdvancedUsers1", Part::Text, 0,
       "These settings are only for advanced users who have sufficient knowledge about the "
       "dangers of changing them."},
      {'O', "gbDirectoryExceptions", Part::Text, 0, "Directory exceptions (wildcards)"},
      {'O', "lbFileExceptions", Part::StatusTip, 0,
       "Every file which fits one off this exception masks won't be deleted."},
      {'O', "btnAddFileSearchMask", Part::Text, 0, "Add"},
      {'O', "btnRemoveDirectoryExceptions", Part::Text, 0, "Remove"},
      {'O', "bbtnOK", Part::Text, 0, "&OK"},
      {'O', "btnDefault", Part::Text, 0, "&Default"},
      {'O', "btnDefault", Part::StatusTip, 0, "Resets settings to default values."},
      {'A', "FrmAbout", Part::Text, 0, "About..."},
      {'A', "PageControlMain", Part::Tab, 0, "About"},
      {'A', "PageControlMain", Part::Tab, 1, "License"},
      {'A', "PageControlMain", Part::Tab, 2, "Update"},
      {'A', "LabelWebTitle", Part::Text, 0, "Web site:"},
      {'A', "LabelSupport", Part::Text, 0, "Support:"},
      {'A', "LabelPInfo", Part::Text, 0, "Product information"},
      {'A', "LabelCheckTitle", Part::Text, 0, "Check for update"},
      {'A', "LabelCheck", Part::Text, 0,
       "To ensure you're using the latest version, click on the \nUpdates button below."},
      {'A', "ButtonUpdates", Part::Text, 0, "&Updates..."},
      {'A', "ButtonOK", Part::Text, 0, "&OK"},
      {'A', "reComment", Part::Lines, 0, "License Agreement"},
      {'A', "reComment", Part::Lines, 7, ". Disclaimer of Warranty"},
  };
  return texts;
}

QObject* Find(const Text& text) {
  // Both windows are the program's globals, so the dialogs must exist when this runs.
  QWidget* window = text.window == 'O' ? static_cast<QWidget*>(FrmOptions) : FrmAbout;
  // A window's own caption (e.g. "FrmOptions") is found by matching the window, as Child searches
  // only below it.
  if (window->objectName() == QLatin1String(text.object)) return window;
  return Child<QObject>(window, text.object);
}

// The casts assume the object's type fits the part; a mismatched table entry is undefined rather
// than a failed check.
QString Read(QObject* o, Part part, int index) {
  switch (part) {
    case Part::StatusTip:
      return static_cast<QWidget*>(o)->statusTip();
    case Part::Tab:
      return static_cast<QTabWidget*>(o)->tabText(index);
    case Part::Item:
      return static_cast<QListWidget*>(o)->item(index)->text();
    case Part::Lines:
      // value() yields an empty string for a line past the end, which then just fails the
      // comparison.
      return static_cast<QTextEdit*>(o)->toPlainText().split(QLatin1Char('\n')).value(index);
    case Part::Text:
      break;
  }
  // Part::Text tries button, label and group box in turn; anything else, such as a window, gives
  // its window title.
  if (auto* button = qobject_cast<QAbstractButton*>(o)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(o)) return label->text();
  if (auto* box = qobject_cast<QGroupBox*>(o)) return box->title();
  return static_cast<QWidget*>(o)->windowTitle();
}

// The texts that the about box fills from the branding values, as they read now.
QStringList FilledCaptions() {
  // These captions come from branding values rather than catalogs, so a language switch must leave
  // them as they were.
  QStringList captions;
  for (const char* name : {"LabalTitle", "LabelVersion", "LabelWeb", "LabelSupportEmail"})
    captions << Child<QLabel>(FrmAbout, name)->text();
  return captions;
}

class OptionsLanguage : public testing::Test {
 protected:
  // Catalogs are compiled before any test of the suite switches language.
  static void SetUpTestSuite() { InstallLanguageCatalogs(); }
  void SetUp() override { config_ = MakeUiConfig(MakeFixtureDir("drive"), false); }
  // Resets the language after each test so the next one starts in English.
  void TearDown() override { DefaultInstance().SetLanguage("en"); }
  std::unique_ptr<TQKConfig> config_;
};

void ExpectTexts(const std::string& code) {
  for (const Text& text : Texts()) {
    // Names window, object and source text, so a failing comparison says which text it was.
    SCOPED_TRACE(std::string(1, text.window) + " " + text.object + " " + text.english);
    EXPECT_EQ(PseudoTranslation(code, QString::fromUtf8(text.english)),
              Read(Find(text), text.part, text.index));
  }
  // The rights notice: a range of years from the second year on.
  const int year = TFrmAbout::CurrentYear();
  // The notice shows a range of years once the current year is past the first year; otherwise just
  // one year.
  const char* format = year > 2026 ? "Copyright \u00a9 2026-%d %s. All rights reserved."
                                   : "Copyright \u00a9 %d %s. All rights reserved.";
  const std::string notice =
      FillFormat(PseudoTranslation(code, QString::fromUtf8(format)).toStdString(),
                 {std::to_string(std::max(year, 2026)), GlobalVars.Copyright});
  EXPECT_EQ(QString::fromStdString(notice), Child<QLabel>(FrmAbout, "LabelCopyright")->text());
}

TEST_F(OptionsLanguage, EveryLanguageOfTheMenuAndBackToEnglish) {
  TestWindows windows(*config_);
  windows.main->show();
  const QStringList filled = FilledCaptions();
  // An empty caption before any switch would make the later "unchanged" check meaningless.
  ASSERT_FALSE(filled.contains(QString()));
  ExpectTexts("en");
  for (const MenuLanguage& language : MenuLanguages()) {
    SCOPED_TRACE(language.code);
    Child<QAction>(windows.main, language.item)->trigger();
    // The menu action must also store the chosen code in the settings.
    ASSERT_EQ(language.code, config_->Settings.Language);
    ExpectTexts(language.code);
    EXPECT_EQ(filled, FilledCaptions());
    // Returning to English after each language checks every switch from English and back, not from
    // one language to the next.
    Child<QAction>(windows.main, "miEnglish")->trigger();
    ExpectTexts("en");
    EXPECT_EQ(filled, FilledCaptions());
  }
}

TEST_F(OptionsLanguage, TheInputBoxAndTheMaskErrorSpeakTheNewLanguage) {
  // "[a" is an invalid mask, so its entry carries the error message in its status tip.
  config_->Settings.FileSearchMasks = {"[a"};
  TestWindows windows(*config_);
  windows.main->show();
  Child<QAction>(windows.main, "miFrench")->trigger();
  QString title, prompt, error;
  WhenShown(FrmOptions, [&] {
    Child<QTabWidget>(FrmOptions, "pgcOptions")->setCurrentIndex(1);
    // The message is read from the status-tip role of the entry, after French was chosen: "'%s' is
    // an invalid mask at (%d)" with "[a" and 3 gives "[fr] '[a' is an invalid mask at (3)".
    error = Child<QListWidget>(FrmOptions, "lbFileSearchMasks")
                ->item(0)
                ->data(Qt::StatusTipRole)
                .toString();
    // The box is cancelled; only its title and prompt are of interest, captured by `seen`.
    AnswerInputBox(QString(), false, [&](QInputDialog* box) {
      title = box->windowTitle();
      prompt = box->labelText();
    });
    QTest::mouseClick(Child<QPushButton>(FrmOptions, "btnAddFileSearchMask"), Qt::LeftButton);
    // Closes the dialog so ShowModal returns and the captured texts can be checked.
    FrmOptions->reject();
  });
  FrmOptions->ShowModal();
  EXPECT_EQ(QStringLiteral("[fr] File search mask"), title);
  EXPECT_EQ(QStringLiteral("[fr] Assign file search mask (e.g. *.tmp)."), prompt);
  EXPECT_EQ(QStringLiteral("[fr] '[a' is an invalid mask at (3)"), error);
}

// Every text the two dialogs show, as one "object: text" line each; the captions the about box
// fills from the branding values and Qt's inner parts are left out.
QStringList ShownTexts() {
  const QStringList filled = {"LabalTitle", "LabelVersion", "LabelWeb", "LabelSupportEmail",
                              "LabelCopyright"};
  QStringList texts;
  const auto add = [&texts](const QObject* o, const QString& text) {
    // Empty properties are skipped, so each line stands for one visible text.
    if (!text.isEmpty()) texts << o->objectName() + QStringLiteral(": ") + text;
  };
  for (QWidget* window : {static_cast<QWidget*>(FrmOptions), static_cast<QWidget*>(FrmAbout)}) {
    add(window, window->windowTitle());
    for (QWidget* w : window->findChildren<QWidget*>()) {
      // Qt's internal children (names beginning "qt_") carry Qt's own texts, not the program's.
      if (w->objectName().startsWith(QLatin1String("qt_")) || filled.contains(w->objectName()))
        continue;
      add(w, w->statusTip());
      if (auto* button = qobject_cast<QAbstractButton*>(w)) add(w, button->text());
      if (auto* label = qobject_cast<QLabel*>(w)) add(w, label->text());
      if (auto* box = qobject_cast<QGroupBox*>(w)) add(w, box->title());
      if (auto* tabs = qobject_cast<QTabWidget*>(w))
        for (int i = 0; i < tabs->count(); ++i) add(w, tabs->tabText(i));
      if (auto* text = qobject_cast<QTextEdit*>(w))
        for (const QString& line : text->toPlainText().split(QLatin1Char('\n'))) add(w, line);
      if (w->objectName() == QLatin1String("clbBrowsers"))
        for (int i = 0; i < 5; ++i) add(w, static_cast<QListWidget*>(w)->item(i)->text());
    }
  }
  return texts;
}

TEST_F(OptionsLanguage, EveryTextTheDialogsShowIsTranslated) {
  TestWindows windows(*config_);
  // The windows are not shown; the texts are read from the widgets' properties after the switch.
  Child<QAction>(windows.main, "miDutch")->trigger();
  const QStringList texts = ShownTexts();
  // The lower bound guards against a walk that found too few widgets passing vacuously.
  EXPECT_GT(texts.size(), 100);
  for (const QString& text : texts)
    EXPECT_TRUE(text.contains(QStringLiteral(": [nl] "))) << text.toStdString();
}

TEST(DialogTexts, AreAllInTheCatalogTemplate) {
  // Each dialog text, licence lines included, must occur as a msgid in po/default.pot.
  const std::vector<std::string> catalog = TemplateTexts();
  for (const std::string& text : DialogCatalogTexts())
    EXPECT_NE(catalog.end(), std::find(catalog.begin(), catalog.end(), text)) << text;
}

}  // namespace
