// The window walk: which texts a window's translation reaches, what it leaves alone, and how
// a language switch re-translates from the recorded English texts.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "i18n/gnugettext.h"
#include "i18n/qt/gnugettext_qt.h"
#include "ui/ui_fixture.h"

namespace walk_test {

using sweepline::test::PseudoGerman;

// Gives the expected "de" translation of an English text as the fixture's PseudoGerman produces
// it, so the rows and checks below compare against that rather than against literal German.
QString De(const char* english) {
  return QString::fromStdString(PseudoGerman(english));
}

// A class of our own with two texts, so the class rules of a test stay with it.
class CaptionHolder : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString caption MEMBER caption)
  Q_PROPERTY(QString hint MEMBER hint)
 public:
  using QObject::QObject;
  // caption and hint are MEMBER properties, so the walk can read and write them through the
  // meta-object; ClassRules puts hint alone on the class-wide ignore list.
  QString caption;
  QString hint;
};

// Adds only its own meta-object, so a whole-class ignore on it leaves its base CaptionHolder
// translatable; ClassRules depends on that difference.
class WholeHolder : public CaptionHolder {
  Q_OBJECT
 public:
  using CaptionHolder::CaptionHolder;
};

// A model whose header captions can be read but not written.
class ReadOnlyHeaders : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex&) const override { return 0; }
  int columnCount(const QModelIndex&) const override { return 1; }
  QVariant data(const QModelIndex&, int) const override { return QVariant(); }
  // Reports "Name" as a display caption but does not override setHeaderData, so any write of a new
  // caption is refused; the component-error test expects exactly that refusal ("the value was not
  // accepted").
  QVariant headerData(int, Qt::Orientation, int role) const override {
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("Name")) : QVariant();
  }
};

// Switches the default instance's language; every translation call after it uses the new catalog,
// and TearDown sets "en" again so a failing test does not leave German for the next one.
void SetLanguage(const char* code) {
  DefaultInstance().SetLanguage(code);
}

// Names the object and gives it the parent only when it has none yet, returning the same pointer
// so a member initialiser can create, name and keep it in one expression; the widgets here are
// built with &window already, so the setParent branch does not run for them.
template <typename T>
T* Named(QWidget* parent, const char* name, T* object) {
  object->setObjectName(QString::fromLatin1(name));
  if (parent != nullptr && object->parent() == nullptr) object->setParent(parent);
  return object;
}

// One window with a text of every kind the walk reaches.
struct SampleWindow {
  // Declared first so it exists before the initialisers below attach children to it, and destroyed
  // after them, deleting those children as their Qt parent.
  QWidget window;
  QLabel* label = Named(&window, "lblName", new QLabel(QStringLiteral("Name"), &window));
  QPushButton* button = Named(&window, "btnNext", new QPushButton(QStringLiteral("Next"), &window));
  QGroupBox* group = Named(&window, "gbGroup", new QGroupBox(QStringLiteral("Group"), &window));
  QTabWidget* tabs = Named(&window, "pgcTabs", new QTabWidget(&window));
  QTreeWidget* tree = Named(&window, "lvTree", new QTreeWidget(&window));
  QListWidget* list = Named(&window, "lbList", new QListWidget(&window));
  QComboBox* combo = Named(&window, "cbCombo", new QComboBox(&window));
  QPlainTextEdit* text = Named(&window, "reText", new QPlainTextEdit(&window));
  QMenu* menu = Named(&window, "miHelp", new QMenu(QStringLiteral("Help"), &window));
  QAction* action = nullptr;

  // Every text is set in English before any translation, so the first TranslateComponent records
  // these values as the originals that a later RetranslateComponent to "en" restores.
  SampleWindow() {
    window.setObjectName(QStringLiteral("FrmSample"));
    window.setWindowTitle(QStringLiteral("Found files"));
    button->setToolTip(QStringLiteral("Type"));
    button->setStatusTip(QStringLiteral("Delete"));
    tabs->addTab(new QWidget, QStringLiteral("File"));
    tabs->addTab(new QWidget, QStringLiteral("Edit"));
    tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size (KB)")});
    list->addItems({QStringLiteral("English"), QStringLiteral("Help")});
    combo->addItems({QStringLiteral("Cache"), QStringLiteral("History")});
    // Four lines, one empty and one not in the catalog: the expected row translates line by line,
    // keeps the empty line and leaves "not in the catalog" unchanged.
    text->setPlainText(QStringLiteral("File\n\nHelp\nnot in the catalog"));
    // No tool tip is set on the action; Qt derives it from the text, and the row "menu item's
    // derived tool tip" expects that derived text translated as well.
    action = menu->addAction(QStringLiteral("Next"));
    action->setObjectName(QStringLiteral("miNext"));
  }
};

// One checked text: a label for SCOPED_TRACE, a reader for the current value in a SampleWindow,
// and the values expected in English and in "de".
struct TextRow {
  const char* what;
  std::function<QString(SampleWindow&)> read;
  const char* english;
  QString translated;
};

// Each reader indexes a fixed position set up in SampleWindow's constructor, for example tab 1 is
// "Edit" and combo item 1 is "History", so the rows must change with it.
std::vector<TextRow> SampleRows() {
  return {
      {"window title", [](SampleWindow& w) { return w.window.windowTitle(); }, "Found files",
       De("Found files")},
      {"label", [](SampleWindow& w) { return w.label->text(); }, "Name", De("Name")},
      {"button", [](SampleWindow& w) { return w.button->text(); }, "Next", De("Next")},
      {"tool tip", [](SampleWindow& w) { return w.button->toolTip(); }, "Type", De("Type")},
      {"status tip", [](SampleWindow& w) { return w.button->statusTip(); }, "Delete", De("Delete")},
      {"group title", [](SampleWindow& w) { return w.group->title(); }, "Group", De("Group")},
      {"tab", [](SampleWindow& w) { return w.tabs->tabText(1); }, "Edit", De("Edit")},
      {"column", [](SampleWindow& w) { return w.tree->headerItem()->text(1); }, "Size (KB)",
       De("Size (KB)")},
      {"list item", [](SampleWindow& w) { return w.list->item(0)->text(); }, "English",
       De("English")},
      {"combo item", [](SampleWindow& w) { return w.combo->itemText(1); }, "History",
       De("History")},
      {"text lines", [](SampleWindow& w) { return w.text->toPlainText(); },
       "File\n\nHelp\nnot in the catalog",
       De("File") + "\n\n" + De("Help") + "\nnot in the catalog"},
      {"menu title", [](SampleWindow& w) { return w.menu->title(); }, "Help", De("Help")},
      {"menu's own action", [](SampleWindow& w) { return w.menu->menuAction()->text(); }, "Help",
       De("Help")},
      {"menu item", [](SampleWindow& w) { return w.action->text(); }, "Next", De("Next")},
      {"menu item's derived tool tip", [](SampleWindow& w) { return w.action->toolTip(); }, "Next",
       De("Next")},
  };
}

class TranslateComponentTest : public testing::Test {
 protected:
  void TearDown() override { SetLanguage("en"); }
};

// Three passes: German, back to English, German again; the third shows that RetranslateComponent
// works from the recorded English rather than from the German on screen.
TEST_F(TranslateComponentTest, TranslatesEveryKindOfTextAndBackToEnglish) {
  SampleWindow sample;
  SetLanguage("de");
  TranslateComponent(&sample.window);
  for (const TextRow& row : SampleRows()) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.translated, row.read(sample));
  }
  SetLanguage("en");
  RetranslateComponent(&sample.window);
  for (const TextRow& row : SampleRows()) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(QString::fromUtf8(row.english), row.read(sample));
  }
  SetLanguage("de");
  RetranslateComponent(&sample.window);
  for (const TextRow& row : SampleRows()) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.translated, row.read(sample));
  }
}

// The label's object name is a text the catalog knows, yet only its text changes.
TEST_F(TranslateComponentTest, ObjectNamesAreNeverTranslated) {
  SampleWindow sample;
  sample.label->setObjectName(QStringLiteral("Name"));  // a name that the catalog knows
  SetLanguage("de");
  TranslateComponent(&sample.window);
  EXPECT_EQ(QStringLiteral("Name"), sample.label->objectName());
  EXPECT_EQ(De("Name"), sample.label->text());
}

// Before any translation LastLanguageOf gives an empty string; afterwards a direct child named
// GNUgettextMarker holds the language.
TEST_F(TranslateComponentTest, MarkerRecordsTheLanguage) {
  SampleWindow sample;
  EXPECT_EQ(QString(), LastLanguageOf(&sample.window));
  SetLanguage("de");
  TranslateComponent(&sample.window);
  EXPECT_NE(nullptr, sample.window.findChild<QObject*>(QStringLiteral("GNUgettextMarker"),
                                                       Qt::FindDirectChildrenOnly));
  EXPECT_EQ(QStringLiteral("de"), LastLanguageOf(&sample.window));
}

// A text set after translation survives a retranslate in the same language, but switching to
// English replaces it with the recorded "Name", not "set later".
TEST_F(TranslateComponentTest, RetranslateInTheSameLanguageChangesNothing) {
  SampleWindow sample;
  SetLanguage("de");
  TranslateComponent(&sample.window);
  sample.label->setText(QStringLiteral("set later"));
  RetranslateComponent(&sample.window);
  EXPECT_EQ(QStringLiteral("set later"), sample.label->text());
  SetLanguage("en");
  RetranslateComponent(&sample.window);
  EXPECT_EQ(QStringLiteral("Name"), sample.label->text());  // from the recorded English
}

// A window with no marker has no recorded English, so retranslating it throws EGGProgrammingError
// with this exact message.
TEST_F(TranslateComponentTest, RetranslateBeforeTranslateIsAProgrammingError) {
  QWidget window;
  try {
    RetranslateComponent(&window);
    FAIL() << "no error";
  } catch (const EGGProgrammingError& error) {
    EXPECT_STREQ(
        "Retranslate was called on an object that has not been translated before. Please use "
        "TranslateComponent() before RetranslateComponent().",
        error.what());
  }
}

TEST_F(TranslateComponentTest, TranslatingAgainInAnotherLanguageShowsTheErrorAndChangesNothing) {
  SampleWindow sample;
  TranslateComponent(&sample.window);  // English
  SetLanguage("de");
  QString caption;
  QString text;
  // The second TranslateComponent opens a modal message box; this zero-delay timer runs inside
  // that box's event loop, copies its texts and accepts it, so the call below returns.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, box);
    caption = box->windowTitle();
    text = box->text();
    box->accept();
  });
  TranslateComponent(&sample.window);
  EXPECT_EQ(QStringLiteral("Error"), caption);
  EXPECT_EQ(QStringLiteral("This application tried to switch the language, but in an incorrect "
                           "way. The programmer needs to replace a call to TranslateComponent "
                           "with a call to RetranslateComponent(). The programmer should see "
                           "the changelog of gnugettext for more information."),
            text);
  // The texts stay English while the marker already records "de".
  EXPECT_EQ(QStringLiteral("Name"), sample.label->text());
  EXPECT_EQ(QStringLiteral("de"), LastLanguageOf(&sample.window));
}

// "lblName" ignores the whole label, "BTNNEXT.text" only the button's text though written in other
// case, so its tool tip still translates; ignoring the menu also covers the action inside it.
TEST_F(TranslateComponentTest, IgnoreByObjectNameAndByObjectAndText) {
  SampleWindow sample;
  TP_Ignore(&sample.window, QStringLiteral("lblName"));
  TP_Ignore(&sample.window, QStringLiteral("BTNNEXT.text"));
  TP_Ignore(&sample.window, QStringLiteral("miHelp"));
  SetLanguage("de");
  TranslateComponent(&sample.window);
  EXPECT_EQ(QStringLiteral("Name"), sample.label->text());
  EXPECT_EQ(QStringLiteral("Next"), sample.button->text());
  EXPECT_EQ(De("Type"), sample.button->toolTip());
  EXPECT_EQ(QStringLiteral("Help"), sample.menu->title());
  EXPECT_EQ(QStringLiteral("Next"), sample.action->text());  // below the ignored menu
  SetLanguage("en");
  RetranslateComponent(&sample.window);

  // A second window translated later is not affected by the ignores given for the first.
  SampleWindow later;  // the ignore list was used up by the first translation
  SetLanguage("de");
  TranslateComponent(&later.window);
  EXPECT_EQ(De("Name"), later.label->text());
}

// hint is ignored for CaptionHolder, and WholeHolder is ignored whole, including the CaptionHolder
// below it; only the plain holder's caption is translated.
TEST_F(TranslateComponentTest, ClassRules) {
  QWidget window;
  auto* holder = new CaptionHolder(&window);
  holder->caption = QStringLiteral("Name");
  holder->hint = QStringLiteral("Type");
  auto* whole = new WholeHolder(&window);
  whole->caption = QStringLiteral("Name");
  auto* below = new CaptionHolder(whole);
  below->caption = QStringLiteral("Name");
  TP_GlobalIgnoreClassProperty(CaptionHolder::staticMetaObject, QStringLiteral("hint"));
  TP_GlobalIgnoreWholeClass(WholeHolder::staticMetaObject);
  SetLanguage("de");
  TranslateComponent(&window);
  EXPECT_EQ(De("Name"), holder->caption);
  EXPECT_EQ(QStringLiteral("Type"), holder->hint);
  EXPECT_EQ(QStringLiteral("Name"), whole->caption);
  EXPECT_EQ(QStringLiteral("Name"), below->caption);

  // Adding the same class twice throws, and the message names the class with its namespace.
  try {
    TP_GlobalIgnoreWholeClass(WholeHolder::staticMetaObject);
    FAIL() << "no error";
  } catch (const EGGProgrammingError& error) {
    EXPECT_STREQ(
        "You cannot add a class to the ignore list that is already on that list: "
        "walk_test::WholeHolder. You should keep all TP_Global functions in one "
        "place in your source code.",
        error.what());
  }
}

// The walk reaches the model as a child of window and tries to write its header caption; the
// refused write stops it with EGGComponentError, whose message names the class and the headerData
// property to ignore.
TEST_F(TranslateComponentTest, TextThatCannotBeWrittenStopsWithTheComponentError) {
  QWidget window;
  auto* model = new ReadOnlyHeaders(&window);
  model->setObjectName(QStringLiteral("mdlHeaders"));
  SetLanguage("de");
  try {
    TranslateComponent(&window);
    FAIL() << "no error";
  } catch (const EGGComponentError& error) {
    EXPECT_EQ(
        "Property cannot be translated.\nAdd "
        "TP_GlobalIgnoreClassProperty(walk_test::ReadOnlyHeaders,'headerData') to "
        "your source code or use\nTP_Ignore (self,'.headerData') to prevent this "
        "message.\nReason: the value was not accepted",
        std::string(error.what()));
  }
}

// The dialog is translated in German first and gets its own marker; translating its owner in
// English afterwards skips it, so the dialog stays German.
TEST_F(TranslateComponentTest, WindowsWithTheirOwnMarkerAreLeftToThemselves) {
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("Found files"));
  SetLanguage("de");
  auto* dialog = new QWidget(&owner);
  dialog->setWindowTitle(QStringLiteral("Deleted files"));
  TranslateComponent(dialog);
  SetLanguage("en");
  TranslateComponent(&owner);
  EXPECT_EQ(QStringLiteral("Found files"), owner.windowTitle());
  EXPECT_EQ(De("Deleted files"), dialog->windowTitle());
}

}  // namespace walk_test

#include "translate_component_test.moc"
