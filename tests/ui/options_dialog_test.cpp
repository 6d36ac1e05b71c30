// The options dialog through the main window: its design, the settings it loads on every
// showing, what "&OK", "&Cancel" and "&Default" do with them, the recycle-bin rule, the
// browsers that are not installed, the hints in the status bar, and the tab it reopens on.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <sstream>

#include "support/sandbox.h"
#include "ui/options_fixture.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// Every field the dialog shows, as one line, so that a failure names the field.
std::string Describe(const TQKRecordConfig& r) {
  // Writes one "name=value " pair per field, so comparing two descriptions with EXPECT_EQ shows
  // exactly which field differs. Lists keep their stored order, so the same masks in another order
  // describe differently. Language, drives and `TemporaryMinimumAge` are left out; other tests
  // check them.
  std::ostringstream out;
  // Example: {"*.tmp"} is written as "FileSearchMasks=[*.tmp;] ".
  const auto list = [&out](const char* name, const TStringList& masks) {
    out << name << "=[";
    for (const std::string& mask : masks) out << mask << ";";
    out << "] ";
  };
  list("FileSearchMasks", r.FileSearchMasks);
  list("FileMasks", r.Exceptions.FileMasks);
  list("DirectoryMasks", r.Exceptions.DirectoryMasks);
  // Takes an int, so a byte-sized flag or mode prints as a number rather than a character.
  const auto flag = [&out](const char* name, int value) { out << name << "=" << value << " "; };
  flag("Mode", r.DeleteFiles.Mode);
  flag("ConformationDialog", r.DeleteFiles.ConformationDialog);
  flag("InternetExplorer", r.Browsers.InternetExplorer);
  flag("Firefox", r.Browsers.Firefox);
  flag("Opera", r.Browsers.Opera);
  flag("Safari", r.Browsers.Safari);
  flag("Chrome", r.Browsers.Chrome);
  flag("Cookies", r.Browsers.Options.Cookies);
  flag("Cache", r.Browsers.Options.Cache);
  flag("History", r.Browsers.Options.History);
  flag("AddFileSearchMasks", r.AdditionalOptions.FileSearchMasks);
  flag("TemporaryDirectory", r.AdditionalOptions.TemporaryDirectory);
  flag("RecentDocuments", r.AdditionalOptions.RecentDocuments);
  flag("RecycleBin", r.AdditionalOptions.RecycleBin);
  flag("OldUpdateFiles", r.AdditionalOptions.OldUpdateFiles);
  flag("SystemLog", r.AdditionalOptions.SystemLog);
  flag("JournalArchives", r.AdditionalOptions.JournalArchives);
  flag("Thumbnails", r.AdditionalOptions.Thumbnails);
  flag("CrashReports", r.AdditionalOptions.CrashReports);
  flag("ApplicationCaches", r.AdditionalOptions.ApplicationCaches);
  list("ApplicationCacheKeepList", r.AdditionalOptions.ApplicationCacheKeepList);
  return out.str();
}

// Every flag off, the first delete mode, and short mask lists.
void SetBaseline(TQKRecordConfig& r) {
  // One mask per list, so sorting cannot change the order and `Describe` of a reloaded baseline
  // stays equal.
  r.FileSearchMasks = {"*.tmp"};
  r.Exceptions.FileMasks = {"boot.ini"};
  r.Exceptions.DirectoryMasks = {"winsxs"};
  r.DeleteFiles = {dmRemove, 0};
  r.Browsers = {0, 0, 0, 0, 0, {0, 0, 0}};
  r.AdditionalOptions = {0, 0, 0, 0, 0, 0, 24, 0, 0, 0, 0, {"ccache"}};
}

// Joins the row texts with '|', for example "A.tmp|b.tmp|c.TMP". An empty list gives an empty
// string.
QString Items(QListWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
  return texts.join(QLatin1Char('|'));
}

class OptionsDialog : public testing::Test {
 protected:
  // All five browsers are marked installed, so no browser row is greyed unless a test says so.
  // Every flag starts from the baseline.
  void SetUp() override {
    config_ = MakeUiConfig(MakeFixtureDir("drive"), false);
    config_->InstalledBrowsers = {true, true, true, true, true};
    SetBaseline(config_->Settings);
  }

  // Opens the dialog with the main window's "&Options" button and runs `inside` in it; a
  // dialog that `inside` leaves open is cancelled.
  void Open(std::function<void(TFrmOptions*)> inside) {
    // The callback runs once the dialog is shown. The click below returns only after the dialog
    // has closed, which the assert then checks.
    WhenShown(FrmOptions, [inside] {
      inside(FrmOptions);
      // A dialog that `inside` left open is rejected, so the test cannot hang and nothing is
      // stored.
      if (FrmOptions->isVisible()) FrmOptions->reject();
    });
    QTest::mouseClick(Child<QPushButton>(FrmMain, "btnOptions"), Qt::LeftButton);
    ASSERT_FALSE(FrmOptions->isVisible());
  }

  // Returned on the heap, so a test can end the windows' lifetime mid-test.
  std::unique_ptr<TestWindows> Windows() {
    auto windows = std::make_unique<TestWindows>(*config_);
    windows->main->show();
    return windows;
  }

  std::unique_ptr<TQKConfig> config_;
};

// The default type, QAbstractButton, covers the push, radio and check buttons that `Click`
// presses.
template <typename T = QAbstractButton>
T* Control(const char* name) {
  return Child<T>(FrmOptions, name);
}

void Click(const char* name) { ClickButton(Control(name)); }

// Index 0 is the "General" tab and 1 the "Advanced" tab, as the design test checks.
void ShowTab(int index) { Control<QTabWidget>("pgcOptions")->setCurrentIndex(index); }

// Rows of `clbBrowsers` in display order. This differs from the field order of the browser
// settings and of `InstalledBrowsers`, so tests index rows by this array.
const char* const kBrowserItems[] = {"Chrome / Chromium", "Internet Explorer", "Mozilla Firefox",
                                     "Opera", "Safari"};

TEST_F(OptionsDialog, DesignTextsHintsAndNoToolTips) {
  const struct {
    const char* name;
    const char* text;
    const char* hint;
  } rows[] = {
      {"gbDeleteFiles", "Delete files", ""},
      {"rbtnRemove", "Normally remove",
       "Removes files (recovery tool might be able to recover deleted files)."},
      {"rbtnMoveToRecycleBin", "Move to the Trash",
       "Moves deleted files to the Trash, from where they can be restored."},
      {"rbtnShred", "Shred",
       "Overwrites files with random data and erases them to make sure that the files are "
       "permanently gone."},
      {"cbConformationDialog", "Display confirmation dialog",
       "Displays a delete conformation dialog."},
      {"gbBrowsers", "Browsers", ""},
      {"clbBrowsers", "",
       "Choose browser which you would like to inlcude into the cleaning process."},
      {"cbCookies", "Cookies", "Removes the browser cookies."},
      {"cbCache", "Cache", "Removes the browser cache."},
      {"cbHistory", "History", "Removes the browser history."},
      {"gbAdditionalOptions", "Additional options", ""},
      {"cbFileSearchMasks", "File search masks",
       "Deletes all files which fit to one of the file search masks."},
      {"cbTemporaryDirectory", "Temporary directory", "Empties the temporary directory."},
      {"cbRecentDocuments", "Recently used documents",
       "Removes the list from recently used documents."},
      {"cbRecycleBin", "Trash", "Empties the Trash."},
      {"cbOldUpdates", "Old Update files", "Removes unused old system update files."},
      {"cbSystemLog", "System logs", "Removes old, rotated system logs."},
      {"cbJournalArchives", "Journal archives",
       "Removes archived and damaged journal files of the system log, never the journals in "
       "use."},
      {"cbThumbnails", "Thumbnails",
       "Removes old thumbnails of pictures and documents; they are made again when needed."},
      {"cbCrashReports", "Crash reports",
       "Removes old crash reports and memory dumps of programs that stopped unexpectedly."},
      {"cbApplicationCaches", "Application caches",
       "Removes old caches of applications, except those on the keep-list and those in use."},
      {"lblAdvancedUsers1",
       "These settings are only for advanced users who have sufficient knowledge about the "
       "dangers of changing them.",
       ""},
      {"lbAdvancedUsers2",
       "You should not change these settings unless you know what effect the changes will "
       "have on your system.",
       ""},
      {"gbFileSearchMasks", "File search masks (wildcards)", ""},
      {"lbFileSearchMasks", "", "Every file which fits one off this mask will be deleted."},
      {"btnAddFileSearchMask", "Add", ""},
      {"btnRemoveFileSearchMask", "Remove", ""},
      {"gbFileExceptions", "File exceptions (wildcards)", ""},
      {"lbFileExceptions", "",
       "Every file which fits one off this exception masks won't be deleted."},
      {"btnAddFileExceptions", "Add", ""},
      {"btnRemoveFileExceptions", "Remove", ""},
      {"gbDirectoryExceptions", "Directory exceptions (wildcards)", ""},
      {"lbDirectoryExceptions", "",
       "Every directory with its content which fits one off this exception masks won't be "
       "deleted."},
      {"btnAddDirectoryExceptions", "Add", ""},
      {"btnRemoveDirectoryExceptions", "Remove", ""},
      {"lblTemporaryMinimumAge", "Minimum age of temporary files (hours):",
       "Entries of the temporary folders that changed more recently are kept; 0 takes them all."},
      {"bbtnOK", "&OK", ""},
      {"bbtnCancel", "&Cancel", ""},
      {"btnDefault", "&Default", "Resets settings to default values."},
  };
  // The main window must exist and be shown before the options dialog's children can be found.
  auto windows = Windows();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* control = Control<QWidget>(row.name);
    ASSERT_NE(nullptr, control);
    QString text;
    // At most one cast succeeds. Lists match no cast and keep an empty text, which is what their
    // rows expect.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    if (auto* box = qobject_cast<QGroupBox*>(control)) text = box->title();
    EXPECT_EQ(QString::fromUtf8(row.text), text);
    EXPECT_EQ(QString::fromUtf8(row.hint), control->statusTip());
  }
  EXPECT_EQ(QStringLiteral("Options"), FrmOptions->windowTitle());
  auto* tabs = Control<QTabWidget>("pgcOptions");
  ASSERT_EQ(2, tabs->count());
  EXPECT_EQ(QStringLiteral("General"), tabs->tabText(0));
  EXPECT_EQ(QStringLiteral("tbsGeneral"), tabs->widget(0)->objectName());
  EXPECT_EQ(QStringLiteral("Advanced"), tabs->tabText(1));
  EXPECT_EQ(QStringLiteral("tbsAdvanced"), tabs->widget(1)->objectName());
  QStringList browsers;
  for (const char* item : kBrowserItems) browsers << QString::fromUtf8(item);
  EXPECT_EQ(browsers.join(QLatin1Char('|')), Items(Control<QListWidget>("clbBrowsers")));
  // No widget may carry a tooltip; hints appear only through `statusTip` in the dialog's status
  // bar.
  for (QWidget* widget : FrmOptions->findChildren<QWidget*>())
    EXPECT_EQ(QString(), widget->toolTip()) << widget->objectName().toStdString();
  // OK is the default button, which is why Return accepts the dialog in
  // `EnterIsOKAndEscapeIsCancel`.
  EXPECT_TRUE(Control<QPushButton>("bbtnOK")->isDefault());
  // A minimum different from the maximum means the dialog can grow rather than having a fixed
  // size.
  EXPECT_NE(FrmOptions->minimumSize(), FrmOptions->maximumSize()) << "grows with its texts";
  EXPECT_GE(FrmOptions->width(), 631);
  EXPECT_GE(FrmOptions->height(), 317);
  // Tab order runs OK, then Cancel, then Default.
  EXPECT_EQ(Control<QWidget>("bbtnCancel"), Control<QWidget>("bbtnOK")->nextInFocusChain());
  EXPECT_EQ(Control<QWidget>("btnDefault"), Control<QWidget>("bbtnCancel")->nextInFocusChain());
}

TEST_F(OptionsDialog, EveryShowingLoadsTheSettings) {
  TQKRecordConfig& s = config_->Settings;
  // The masks are stored unsorted. The dialog lists them sorted without regard to case:
  // "A.tmp|b.tmp|c.TMP", and "$hf_mig$" before "winsxs".
  s.FileSearchMasks = {"b.tmp", "c.TMP", "A.tmp"};
  s.Exceptions.FileMasks = {"Win.old", "boot.ini"};
  s.Exceptions.DirectoryMasks = {"winsxs", "$hf_mig$"};
  s.DeleteFiles = {dmShred, 0};
  s.Browsers = {0, 1, 0, 1, 1, {0, 1, 0}};  // IE, Firefox, Opera, Safari, Chrome
  s.AdditionalOptions = {0, 1, 0, 1, 0, 1, 24, 0, 1, 0, 1, {"pip"}};
  auto windows = Windows();
  // Shared by both showings, so the second must look exactly like the first.
  const auto expectLoaded = [] {
    EXPECT_EQ(QStringLiteral("A.tmp|b.tmp|c.TMP"),
              Items(Control<QListWidget>("lbFileSearchMasks")));
    EXPECT_EQ(QStringLiteral("boot.ini|Win.old"), Items(Control<QListWidget>("lbFileExceptions")));
    EXPECT_EQ(QStringLiteral("$hf_mig$|winsxs"),
              Items(Control<QListWidget>("lbDirectoryExceptions")));
    EXPECT_TRUE(Control<QRadioButton>("rbtnShred")->isChecked());
    const struct {
      const char* name;
      bool ticked;
    } boxes[] = {{"cbConformationDialog", false},
                 {"cbCookies", false},
                 {"cbCache", true},
                 {"cbHistory", false},
                 {"cbFileSearchMasks", false},
                 {"cbTemporaryDirectory", true},
                 {"cbRecentDocuments", false},
                 {"cbRecycleBin", true},
                 {"cbOldUpdates", false},
                 {"cbSystemLog", true},
                 {"cbJournalArchives", false},
                 {"cbThumbnails", true},
                 {"cbCrashReports", false},
                 {"cbApplicationCaches", true}};
    for (const auto& box : boxes)
      EXPECT_EQ(box.ticked, Control<QCheckBox>(box.name)->isChecked()) << box.name;
    // Ticks follow the list rows, not the field order. Row 0 reflects the last browser field,
    // which is 1 above, so it is Checked.
    const Qt::CheckState ticks[] = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked,
                                    Qt::Checked};  // Chrome, IE, Firefox, Opera, Safari
    for (int row = 0; row < 5; ++row)
      EXPECT_EQ(ticks[row], Control<QListWidget>("clbBrowsers")->item(row)->checkState())
          << kBrowserItems[row];
  };
  // Captured so the test can prove that the cancelled showing stored nothing.
  const std::string before = Describe(s);
  // Changes a check box, the delete mode and a browser row, then cancels.
  Open([&](TFrmOptions*) {
    expectLoaded();
    Click("cbCache");
    Click("rbtnRemove");
    ClickCheckBox(Control<QListWidget>("clbBrowsers"), 0);
    Click("bbtnCancel");
  });
  EXPECT_EQ(before, Describe(s));
  // The second showing reloads the stored settings instead of keeping the cancelled edits.
  Open([&](TFrmOptions*) { expectLoaded(); });  // what the cancelled showing changed is gone
}

TEST_F(OptionsDialog, OKStoresEachControlIntoItsOwnSetting) {
  const struct {
    const char* control;
    int browserRow;  // the row of clbBrowsers to tick, or -1 for the check box `control`
    std::function<void(TQKRecordConfig&)> expected;
  } rows[] = {
      {"cbConformationDialog", -1, [](auto& r) { r.DeleteFiles.ConformationDialog = 1; }},
      {"Chrome", 0, [](auto& r) { r.Browsers.Chrome = 1; }},
      {"Internet Explorer", 1, [](auto& r) { r.Browsers.InternetExplorer = 1; }},
      {"Mozilla Firefox", 2, [](auto& r) { r.Browsers.Firefox = 1; }},
      {"Opera", 3, [](auto& r) { r.Browsers.Opera = 1; }},
      {"Safari", 4, [](auto& r) { r.Browsers.Safari = 1; }},
      {"cbCookies", -1, [](auto& r) { r.Browsers.Options.Cookies = 1; }},
      {"cbCache", -1, [](auto& r) { r.Browsers.Options.Cache = 1; }},
      {"cbHistory", -1, [](auto& r) { r.Browsers.Options.History = 1; }},
      {"cbFileSearchMasks", -1, [](auto& r) { r.AdditionalOptions.FileSearchMasks = 1; }},
      {"cbTemporaryDirectory", -1, [](auto& r) { r.AdditionalOptions.TemporaryDirectory = 1; }},
      {"cbRecentDocuments", -1, [](auto& r) { r.AdditionalOptions.RecentDocuments = 1; }},
      {"cbRecycleBin", -1, [](auto& r) { r.AdditionalOptions.RecycleBin = 1; }},
      {"cbOldUpdates", -1, [](auto& r) { r.AdditionalOptions.OldUpdateFiles = 1; }},
      {"cbSystemLog", -1, [](auto& r) { r.AdditionalOptions.SystemLog = 1; }},
      {"cbJournalArchives", -1, [](auto& r) { r.AdditionalOptions.JournalArchives = 1; }},
      {"cbThumbnails", -1, [](auto& r) { r.AdditionalOptions.Thumbnails = 1; }},
      {"cbCrashReports", -1, [](auto& r) { r.AdditionalOptions.CrashReports = 1; }},
      {"cbApplicationCaches", -1, [](auto& r) { r.AdditionalOptions.ApplicationCaches = 1; }},
      {"rbtnMoveToRecycleBin", -1, [](auto& r) { r.DeleteFiles.Mode = dmMoveToRecycleBin; }},
      {"rbtnShred", -1, [](auto& r) { r.DeleteFiles.Mode = dmShred; }},
  };
  auto windows = Windows();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.control);
    // Resetting to the baseline for each row means every flag starts at 0. Toggling one control
    // must then change exactly one field, which the expected copy applies.
    SetBaseline(config_->Settings);
    TQKRecordConfig expected = config_->Settings;
    row.expected(expected);
    Open([&](TFrmOptions*) {
      if (row.browserRow >= 0) {
        ClickCheckBox(Control<QListWidget>("clbBrowsers"), row.browserRow);
      } else {
        Click(row.control);
      }
      Click("bbtnOK");
    });
    EXPECT_EQ(Describe(expected), Describe(config_->Settings));
  }
}

// Loaded 100000 is shown as 8760 (24 * 365), the largest value the box takes. In every row the
// typed value, not the loaded one, is what OK stores.
TEST_F(OptionsDialog, TemporaryMinimumAgeLoadsAndStoresBack) {
  auto windows = Windows();
  const struct {
    uint32_t loaded;
    int shown;
    int typed;
  } rows[] = {{24, 24, 0}, {0, 0, 72}, {100000, 24 * 365, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.loaded);
    config_->Settings.AdditionalOptions.TemporaryMinimumAge = row.loaded;
    Open([&](TFrmOptions*) {
      auto* box = Control<QSpinBox>("seTemporaryMinimumAge");
      EXPECT_EQ(row.shown, box->value());
      box->setValue(row.typed);
      Click("bbtnOK");
    });
    EXPECT_EQ(static_cast<uint32_t>(row.typed),
              config_->Settings.AdditionalOptions.TemporaryMinimumAge);
  }
}

// Out-of-range mode 7 selects "Normally remove", and OK stores `dmRemove`.
TEST_F(OptionsDialog, DeleteModeLoadsItsRadioButtonAndStoresBack) {
  const struct {
    uint8_t loaded;
    const char* selected;
    TQKDeleteMode stored;
  } rows[] = {{0, "rbtnRemove", dmRemove},
              {1, "rbtnMoveToRecycleBin", dmMoveToRecycleBin},
              {2, "rbtnShred", dmShred},
              {7, "rbtnRemove", dmRemove}};
  auto windows = Windows();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.loaded);
    // The cast lets a raw byte outside the enum's named values reach the dialog.
    config_->Settings.DeleteFiles.Mode = static_cast<TQKDeleteMode>(row.loaded);
    Open([&](TFrmOptions*) {
      EXPECT_TRUE(Control<QRadioButton>(row.selected)->isChecked());
      Click("bbtnOK");
    });
    EXPECT_EQ(row.stored, config_->Settings.DeleteFiles.Mode);
  }
}

// The recycle-bin box is greyed only while the move-to-Trash mode is selected. Its stored tick is
// kept through the greying and saved unchanged.
TEST_F(OptionsDialog, RecycleBinIsGreyedExactlyWhileMovingToTheRecycleBin) {
  for (const TQKFlag tick : {TQKFlag{0}, TQKFlag{1}}) {
    SCOPED_TRACE(static_cast<int>(tick));
    config_->Settings.DeleteFiles.Mode = dmMoveToRecycleBin;
    config_->Settings.AdditionalOptions.RecycleBin = tick;
    // Windows are rebuilt for each tick value, so the second pass starts fresh.
    auto windows = Windows();
    Open([&](TFrmOptions*) {
      auto* recycleBin = Control<QCheckBox>("cbRecycleBin");
      EXPECT_FALSE(recycleBin->isEnabled());
      Click("rbtnShred");
      EXPECT_TRUE(recycleBin->isEnabled());
      // Once the box is enabled again, it shows the loaded tick rather than a cleared one.
      EXPECT_EQ(tick != 0, recycleBin->isChecked());
      Click("rbtnMoveToRecycleBin");
      EXPECT_FALSE(recycleBin->isEnabled());
      Click("rbtnRemove");
      EXPECT_TRUE(recycleBin->isEnabled());
      Click("rbtnMoveToRecycleBin");
      // OK is pressed while the box is greyed; the assertion below shows that its value is still
      // stored as loaded.
      Click("bbtnOK");
    });
    EXPECT_EQ(tick, config_->Settings.AdditionalOptions.RecycleBin);
    EXPECT_EQ(dmMoveToRecycleBin, config_->Settings.DeleteFiles.Mode);
    config_->Settings.DeleteFiles.Mode = dmRemove;
    // With the mode set to Remove before the showing, the box must be enabled from the start.
    Open([&](TFrmOptions*) { EXPECT_TRUE(Control<QCheckBox>("cbRecycleBin")->isEnabled()); });
  }
}

TEST_F(OptionsDialog, BrowsersNotInstalledAreGreyedOutButLoadedAndStored) {
  // Values follow the field order of the browser settings, so only the first and fourth are
  // installed.
  config_->InstalledBrowsers = {true, false, false, true, false};  // IE, Safari
  config_->Settings.Browsers = {0, 1, 1, 0, 1, {1, 1, 1}};         // Firefox, Opera, Chrome
  auto windows = Windows();
  Open([&](TFrmOptions*) {
    auto* browsers = Control<QListWidget>("clbBrowsers");
    // Both arrays follow the list rows. Greyed rows still show their stored ticks.
    const bool enabled[] = {false, true, false, false, true};  // Chrome, IE, Firefox, ...
    const Qt::CheckState ticks[] = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Checked,
                                    Qt::Unchecked};
    for (int row = 0; row < 5; ++row) {
      SCOPED_TRACE(kBrowserItems[row]);
      EXPECT_EQ(enabled[row], (browsers->item(row)->flags() & Qt::ItemIsEnabled) != 0);
      EXPECT_EQ(ticks[row], browsers->item(row)->checkState());
    }
    ClickCheckBox(browsers, 2);  // Firefox: greyed out, so the click changes nothing
    ClickCheckBox(browsers, 4);  // Safari
    Click("bbtnOK");
  });
  // Firefox stays 1 because the greyed row ignored the click. Safari becomes 1. Chrome and Opera
  // keep their stored 1 although greyed.
  const TQKBrowserFlags& stored = config_->Settings.Browsers;
  EXPECT_EQ(1, stored.Chrome);
  EXPECT_EQ(0, stored.InternetExplorer);
  EXPECT_EQ(1, stored.Firefox);
  EXPECT_EQ(1, stored.Opera);
  EXPECT_EQ(1, stored.Safari);
}

// "&Default" fills the controls with `config_->Defaults` but leaves the settings alone; only OK
// stores them.
TEST_F(OptionsDialog, DefaultLoadsTheFactoryDefaultsWhichOnlyOKStores) {
  const std::string settings = Describe(config_->Settings);
  // Without this difference the test would prove nothing.
  ASSERT_NE(Describe(config_->Defaults), settings);
  auto windows = Windows();
  Open([&](TFrmOptions* dialog) {
    Click("btnDefault");
    EXPECT_TRUE(dialog->isVisible());
    Click("bbtnCancel");
  });
  EXPECT_EQ(settings, Describe(config_->Settings));
  Open([&](TFrmOptions*) {
    // The cancelled showing left no defaults behind: the baseline mask is still listed.
    EXPECT_EQ(QStringLiteral("*.tmp"), Items(Control<QListWidget>("lbFileSearchMasks")));
    Click("btnDefault");
    Click("bbtnOK");
  });
  // The dialog stores lists in its sorted display order. The expected defaults are therefore
  // sorted case-insensitively, and the stable sort keeps the order of masks that differ only by
  // case.
  TQKRecordConfig sortedDefaults = config_->Defaults;
  for (TStringList* masks : {&sortedDefaults.FileSearchMasks, &sortedDefaults.Exceptions.FileMasks,
                             &sortedDefaults.Exceptions.DirectoryMasks})
    std::stable_sort(masks->begin(), masks->end(), [](const std::string& a, const std::string& b) {
      return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
  EXPECT_EQ(Describe(sortedDefaults), Describe(config_->Settings));
  // "&Default" leaves the language and the drive list untouched.
  EXPECT_EQ("en", config_->Settings.Language);
  EXPECT_EQ(1u, config_->Settings.Drives.Entries.size());
}

TEST_F(OptionsDialog, EnterIsOKAndEscapeIsCancel) {
  auto windows = Windows();
  Open([&](TFrmOptions* dialog) {
    Click("cbCookies");
    // Escape cancels, so the ticked cookies box is not stored.
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(0, config_->Settings.Browsers.Options.Cookies);
  Open([&](TFrmOptions* dialog) {
    Click("cbCookies");
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  EXPECT_EQ(1, config_->Settings.Browsers.Options.Cookies);
}

TEST_F(OptionsDialog, TheMainMenuOpensTheDialogToo) {
  auto windows = Windows();
  bool shown = false;
  // Registered before the trigger; the callback ticks History and accepts the dialog.
  WhenShown(FrmOptions, [&] {
    shown = true;
    Click("cbHistory");
    Click("bbtnOK");
  });
  Child<QAction>(windows->main, "miOptions")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(1, config_->Settings.Browsers.Options.History);
}

TEST_F(OptionsDialog, HintsShowInTheStatusBarOnly) {
  auto windows = Windows();
  Open([&](TFrmOptions* dialog) {
    // The status text is empty until a control has been hovered.
    EXPECT_EQ(QString(), dialog->StatusText());
    for (const char* name : {"rbtnShred", "cbCookies", "clbBrowsers", "btnDefault"}) {
      SCOPED_TRACE(name);
      auto* control = Control<QWidget>(name);
      HoverOnto(control);
      // Hovering shows two spaces followed by the control's `statusTip`. Leaving the control keeps
      // only the two spaces.
      EXPECT_EQ(QStringLiteral("  ") + control->statusTip(), dialog->StatusText());
      HoverOff(control);
      EXPECT_EQ(QStringLiteral("  "), dialog->StatusText());
    }
    // Controls on the Advanced tab report their hints the same way once that tab is shown.
    ShowTab(1);
    auto* masks = Control<QWidget>("lbFileSearchMasks");
    HoverOnto(masks);
    EXPECT_EQ(QStringLiteral("  Every file which fits one off this mask will be deleted."),
              dialog->StatusText());
  });
}

// Within one main window the dialog reopens on the last tab, whether it was left with Cancel or
// OK. New windows start on tab 0 again.
TEST_F(OptionsDialog, ReopensOnTheTabLastUsed) {
  {
    auto windows = Windows();
    Open([&](TFrmOptions*) {
      EXPECT_EQ(0, Control<QTabWidget>("pgcOptions")->currentIndex());
      ShowTab(1);
      Click("bbtnCancel");
    });
    Open([&](TFrmOptions*) {
      EXPECT_EQ(1, Control<QTabWidget>("pgcOptions")->currentIndex());
      ShowTab(0);
      Click("bbtnOK");
    });
    Open([&](TFrmOptions*) { EXPECT_EQ(0, Control<QTabWidget>("pgcOptions")->currentIndex()); });
  }
  auto windows = Windows();
  Open([&](TFrmOptions*) { EXPECT_EQ(0, Control<QTabWidget>("pgcOptions")->currentIndex()); });
}

TEST_F(OptionsDialog, WhatOKStoredIsInTheConfigurationFileTheMainWindowSaves) {
  auto windows = Windows();
  Open([&](TFrmOptions*) {
    Click("rbtnShred");
    Click("cbSystemLog");
    ClickCheckBox(Control<QListWidget>("clbBrowsers"), 3);  // Opera
    ShowTab(1);
    // The answer is queued before the click, so the input box that "Add" opens receives "b.old".
    AnswerInputBox(QStringLiteral("b.old"));
    Click("btnAddFileSearchMask");
    Click("bbtnOK");
  });
  // Closing the main window writes the configuration that OK updated.
  ASSERT_TRUE(windows->main->close());
  TQKConfig saved(config_->FileName);
  saved.Load();
  EXPECT_EQ(Describe(config_->Settings), Describe(saved.Settings));
  // The new mask is listed after "*.tmp", since it sorts after it.
  EXPECT_EQ(TStringList({"*.tmp", "b.old"}), saved.Settings.FileSearchMasks);
  EXPECT_EQ(dmShred, saved.Settings.DeleteFiles.Mode);
  EXPECT_EQ(1, saved.Settings.Browsers.Opera);
  EXPECT_EQ(1, saved.Settings.AdditionalOptions.SystemLog);
}

}  // namespace
