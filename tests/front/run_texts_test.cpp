// The run's texts that both window programs show, in the program's own catalogs: counts in
// their plural forms, and reports that say what the delete method did.
#include <gtest/gtest.h>

#include "engine/qk_files.h"
#include "front/qk_helper.h"
#include "front/run_progress.h"
#include "front/run_texts.h"
#include "i18n/gnugettext.h"

namespace {

class RunTextsTest : public testing::Test {
 protected:
  RunTextsTest() { Helper = std::make_unique<TQKHelper>(); }
  ~RunTextsTest() override {
    DefaultInstance().SetLanguage("C");
    Helper.reset();
  }
  void Speak(const char* code) {
    DefaultInstance().SetLanguage(code);
    Helper->BuildTexts();
  }
};

// The figures of a run that found `count` entries of 1 MB, all ticked, as the search and the
// deletion show them at their start.
struct Figures {
  explicit Figures(int count) {
    config.Settings.DeleteFiles.ConformationDialog = 0;  // records start ticked
    config.Settings.Exceptions.FileMasks.clear();
    for (int i = 0; i < count; ++i) list.Add("/d/" + std::to_string(i), 1 << 20, 0, 0);
    search.StartSearch();
    search.CountFound(list);
    deletion.StartDelete(list, TQKRunProgress::Clock::now());
  }
  TQKConfig config{""};
  TQKFileList list{config};
  TQKRunProgress search;
  TQKRunProgress deletion;
};

TEST_F(RunTextsTest, CountsTakeTheirLanguagesPluralForms) {
  const struct {
    const char* code;
    int count;
    const char* found;
    const char* deleting;
  } rows[] = {
      {"C", 1, "1 entry found, 1 MB", "0 of 1 entry, 0 of 1 MB"},
      {"en", 2, "2 entries found, 2 MB", "0 of 2 entries, 0 of 2 MB"},
      {"de", 1, "1 Eintrag gefunden, 1 MB", "0 von 1 Eintrag, 0 von 1 MB"},
      {"de", 0, "0 Einträge gefunden, 0 MB", "0 von 0 Einträgen, 0 von 0 MB"},
      {"fr", 0, "0 élément trouvé, 0 Mo", "0 sur 0 élément, 0 sur 0 Mo"},
      {"fr", 2, "2 éléments trouvés, 2 Mo", "0 sur 2 éléments, 0 sur 2 Mo"},
      {"nl", 1, "1 item gevonden, 1 MB", "0 van 1 item, 0 van 1 MB"},
      {"tr", 2, "2 öğe bulundu, 2 MB", "0 / 2 öğe, 0 / 2 MB"},
      {"ja", 1, "1 件見つかりました、1 MB", "0 / 1 件、0 / 1 MB"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.code) + " " + std::to_string(row.count));
    const Figures figures(row.count);
    Speak(row.code);
    EXPECT_EQ(row.found, SearchProgressText(figures.search));
    EXPECT_EQ(row.deleting, DeleteProgressText(figures.deletion));
  }
}

// The report says what the method did: moved, overwritten, removed; never "successfully
// deleted" for entries that were overwritten or moved.
TEST_F(RunTextsTest, ReportSaysWhatTheMethodDid) {
  Speak("C");
  const struct {
    TQKDeleteMode mode;
    bool cancelled;
    const char* heading;
    const char* sizeCaption;
  } rows[] = {
      {dmRemove, false, "Following files have been successfully deleted.",
       "Size of deleted files:"},
      {dmMoveToRecycleBin, false,
       "Following files have been moved to the Trash. No space is freed until the Trash is "
       "emptied.",
       "Size of files moved to the Trash:"},
      {dmShred, false, "Following files have been overwritten five times and removed.",
       "Size of files overwritten and removed:"},
      {dmShred, true, "Following files have already been overwritten and removed.",
       "Size of files overwritten and removed:"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.heading);
    EXPECT_EQ(row.heading, ReportHeadingText(row.mode, row.cancelled));
    EXPECT_EQ(row.sizeCaption, ReportSizeCaption(row.mode));
  }
}

}  // namespace
