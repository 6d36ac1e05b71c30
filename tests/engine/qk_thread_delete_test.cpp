// The delete thread over a fake remover: order, ticks, flags, method, cancel, messages; and
// history databases, cleaned in place for real.
#include "engine/qk_thread_delete.h"

#include <cerrno>
#include <cstdio>

#include <gtest/gtest.h>

#include "support/fake_remover.h"
#include "support/holding_child.h"
#include "support/places_fixture.h"
#include "support/pumping_owner.h"
#include "support/sandbox.h"

namespace {

using namespace sweepline::test;

// One record for Add: its path, whether it is a file or a folder, and whether it is ticked.
struct Entry {
  const char* path;
  uint8_t kind;
  bool ticked;
};

// The fixture builds a list, gives a FakeRemover to the delete thread in Run, and keeps a raw
// pointer to the fake for checks and set-up afterwards.
class DeleteThreadTest : public testing::Test {
 protected:
  DeleteThreadTest() {
    // Both settings are changed before the list is built from config_ on the next line.
    config_.Settings.DeleteFiles.ConformationDialog = 0;
    config_.Settings.Exceptions.FileMasks.clear();
    list_ = std::make_unique<TQKFileList>(config_);
  }

  // Adds the entries to the list (in order) and to the fake's tree.
  void Add(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) AddOne(e.path, e.kind, e.ticked);
  }

 public:
  // Public so the free function AddFolderOfFiles can call it. Each record has size 0 and group
  // grTemporaryDirectory, and the same path is created in the fake's tree as a folder or a file.
  void AddOne(const std::string& path, uint8_t kind, bool ticked) {
    list_->Add(path, 0, kind, grTemporaryDirectory);
    list_->Items(list_->Count() - 1).Ticked = ticked;
    fake_->Create(path, kind == kKindDirectory);
  }

 protected:

  // Runs a delete thread over the list to its done message.
  void Run() {
    // This moves remover_ into the thread, leaving it empty, so a test that runs twice must build
    // a new remover and repoint fake_. Waiting for the thread after the done message means no call
    // is still in progress when the checks run.
    thread_ = std::make_unique<TQKThreadDelete>(owner_, config_, *list_, std::move(remover_));
    thread_->Resume();
    owner_.PumpUntil(WM_DELETE_DONE);
    thread_->WaitFor();
  }

  // Deleted flag of each record, in list order.
  std::vector<bool> DeletedFlags() const {
    std::vector<bool> flags;
    for (int i = 0; i < list_->Count(); ++i) flags.push_back(list_->Items(i).Deleted);
    return flags;
  }

  // Paths the remover was called with, in call order.
  std::vector<std::string> CalledPaths() const {
    std::vector<std::string> paths;
    for (const auto& call : fake_->calls) paths.push_back(call.path);
    return paths;
  }

  // Each message the owner pumped, with its path, in the order handled.
  std::vector<std::pair<int, std::string>> Handled() const { return owner_.messages; }

  TQKConfig config_{"/nonexistent/sweepline-test.dat"};
  std::unique_ptr<TQKFileList> list_;
  std::unique_ptr<FakeRemover> remover_ = std::make_unique<FakeRemover>();
  // Stays valid after the move because thread_ owns the remover and lives as long as the fixture.
  FakeRemover* fake_ = remover_.get();  // owned by the thread once it exists
  PumpingOwner owner_;
  // Kept as a member so the onCall and onMessage callbacks can call Terminate on it.
  std::unique_ptr<TQKThreadDelete> thread_;
};

using Messages = std::vector<std::pair<int, std::string>>;

TEST_F(DeleteThreadTest, EmptyListOnlyPostsDone) {
  Run();
  EXPECT_EQ(Messages({{WM_DELETE_DONE, ""}}), Handled());
}

TEST_F(DeleteThreadTest, NothingTickedNothingTouched) {
  Add({{"/d/a", kKindFile, false}, {"/d/b", kKindFile, false}});
  Run();
  EXPECT_TRUE(fake_->calls.empty());
  EXPECT_EQ(std::vector<bool>({false, false}), DeletedFlags());
  EXPECT_EQ(Messages({{WM_DELETE_DONE, ""}}), Handled());
}

// The thread walks the list from the end. With /d first in the list, its files b and a are removed
// before /d, and a WM_CURRENT_PATH message comes before each entry.
TEST_F(DeleteThreadTest, LastRecordFirstSoAFolderIsEmptiedBeforeItsTurn) {
  Add({{"/d", kKindDirectory, true}, {"/d/a", kKindFile, true}, {"/d/b", kKindFile, true}});
  Run();
  EXPECT_EQ(std::vector<std::string>({"/d/b", "/d/a", "/d"}), CalledPaths());
  EXPECT_EQ(std::vector<bool>({true, true, true}), DeletedFlags());
  EXPECT_EQ(Messages({{WM_CURRENT_PATH, "/d/b"},
                      {WM_CURRENT_PATH, "/d/a"},
                      {WM_CURRENT_PATH, "/d"},
                      {WM_DELETE_DONE, ""}}),
            Handled());
  EXPECT_FALSE(fake_->Exists("/d"));
}

// Whatever the method, a folder goes only when what is below it went: unticked content (or
// content in use) keeps it, and it says why.
TEST_F(DeleteThreadTest, ContentLeftKeepsItsFolderWithEveryMethod) {
  // Each pass rebuilds the list, remover, fake pointer and message log, because Run consumes the
  // remover and the list keeps the flags of the last run.
  for (TQKDeleteMode mode : {dmRemove, dmMoveToRecycleBin, dmShred}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    config_.Settings.DeleteFiles.Mode = mode;
    list_ = std::make_unique<TQKFileList>(config_);
    remover_ = std::make_unique<FakeRemover>();
    fake_ = remover_.get();
    owner_.messages.clear();
    // /d keeps its unticked /d/a and /e keeps the in-use /e/held, so only /d/b, at index 2, is
    // deleted.
    Add({{"/d", kKindDirectory, true}, {"/d/a", kKindFile, false}, {"/d/b", kKindFile, true},
         {"/e", kKindDirectory, true}, {"/e/held", kKindFile, true}});
    fake_->MarkInUse("/e/held");
    Run();
    EXPECT_EQ(std::vector<bool>({false, false, true, false, false}), DeletedFlags());
    EXPECT_TRUE(fake_->Exists("/d/a"));
    EXPECT_TRUE(fake_->Exists("/e/held"));
    EXPECT_EQ(ndNotEmpty, list_->Items(0).NotDeleted);
    EXPECT_EQ(ndNotEmpty, list_->Items(3).NotDeleted);
    EXPECT_EQ(ndInUse, list_->Items(4).NotDeleted);
  }
}

// Adds the folder `folder` and `count` files below it, all ticked but `unticked` (an index).
void AddFolderOfFiles(DeleteThreadTest& test, const std::string& folder, int count,
                      int unticked = -1);

// Into the trash, a folder whose records below it are all ticked goes in one move where the
// remover can, each record with its own outcome; a folder with an unticked record below it,
// one with few records, or a remover that cannot (Windows) go entry by entry.
TEST_F(DeleteThreadTest, AFolderTickedWithAllBelowGoesIntoTheTrashWhole) {
  struct Row {
    const char* name;
    TQKDeleteMode mode;
    bool wholeFolders;
    std::vector<std::string> wholeCalls;
  } rows[] = {
      {"trash", dmMoveToRecycleBin, true, {"/whole"}},
      {"a remover that cannot", dmMoveToRecycleBin, false, {}},
      {"removal", dmRemove, true, {}},
  };
  // "/few" gets one record fewer than this threshold, so it goes entry by entry even into the
  // trash.
  const int many = TQKThreadDelete::kWholeFolderMinRecords;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    config_.Settings.DeleteFiles.Mode = row.mode;
    list_ = std::make_unique<TQKFileList>(config_);
    remover_ = std::make_unique<FakeRemover>();
    fake_ = remover_.get();
    fake_->wholeFolders = row.wholeFolders;
    owner_.messages.clear();
    AddFolderOfFiles(*this, "/whole", many);
    AddFolderOfFiles(*this, "/one-unticked", many, 7);
    AddFolderOfFiles(*this, "/few", many - 1);
    // /whole sits at index 0 and its files at 1 to many, so f0003 is index 4, the record checked
    // for ndInUse below. Even a whole move leaves this file and its folder in place.
    fake_->MarkInUse("/whole/f0003");
    Run();
    std::vector<std::string> wholeCalls;
    // Only moves of a whole folder are collected. Per-entry calls are left out.
    for (const auto& call : fake_->calls)
      if (call.operation == "recycle whole") wholeCalls.push_back(call.path);
    EXPECT_EQ(row.wholeCalls, wholeCalls);
    for (int i = 0; i < list_->Count(); ++i) {
      const TQKRecordFile& record = list_->Items(i);
      const std::string path = record.Path();
      // The in-use file and the unticked file stay, and so do the folders that hold them. Every
      // other record is deleted and gone from the fake.
      const bool stays = path == "/whole/f0003" || path == "/one-unticked/f0007";
      const bool holdsWhatStays = path == "/whole" || path == "/one-unticked";
      EXPECT_EQ(!stays && !holdsWhatStays, record.Deleted) << path;
      EXPECT_EQ(!stays && !holdsWhatStays, !fake_->Exists(path)) << path;
    }
    EXPECT_EQ(ndNotEmpty, list_->Items(0).NotDeleted);
    EXPECT_EQ(ndInUse, list_->Items(4).NotDeleted);
  }
}

void AddFolderOfFiles(DeleteThreadTest& test, const std::string& folder, int count,
                      int unticked) {
  // Files are named with four zero-padded digits: i = 7 gives "/f0007", which fits the 16-byte
  // buffer. The default unticked of -1 matches no index, so every file is ticked.
  test.AddOne(folder, kKindDirectory, true);
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "/f%04d", i);
    test.AddOne(folder + name, kKindFile, i != unticked);
  }
}

TEST_F(DeleteThreadTest, ModeChoosesTheMethod) {
  struct Row {
    uint8_t mode;
    const char* operation;
  } rows[] = {{dmRemove, "remove"}, {dmMoveToRecycleBin, "recycle"}, {dmShred, "shred"},
              {7, "remove"}};
  for (const Row& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode));
    TQKConfig config("/nonexistent/sweepline-test.dat");
    config.Settings.DeleteFiles.ConformationDialog = 0;
    config.Settings.DeleteFiles.Mode = static_cast<TQKDeleteMode>(row.mode);
    TQKFileList list(config);
    // The record is added with size 1 and group grSearchMasks, and the path is created in this
    // remover's tree on the next lines.
    list.Add("/f", 1, kKindFile, grSearchMasks);
    auto remover = std::make_unique<FakeRemover>();
    remover->Create("/f");
    FakeRemover* used = remover.get();
    PumpingOwner owner;
    TQKThreadDelete thread(owner, config, list, std::move(remover));
    thread.Resume();
    owner.PumpUntil(WM_DELETE_DONE);
    thread.WaitFor();
    ASSERT_EQ(1u, used->calls.size());
    EXPECT_EQ(row.operation, used->calls[0].operation);
    EXPECT_TRUE(list.Items(0).Deleted);
  }
}

TEST_F(DeleteThreadTest, ModeIsReadOnceAtTheStart) {
  Add({{"/a", kKindFile, true}, {"/b", kKindFile, true}, {"/c", kKindFile, true}});
  // The mode is switched to shred after every remover call. Every call still being "remove" shows
  // the thread read the mode only before its first entry.
  fake_->onCall = [this](const FakeRemover::Call&) {
    config_.Settings.DeleteFiles.Mode = dmShred;
  };
  Run();
  for (const auto& call : fake_->calls) EXPECT_EQ("remove", call.operation) << call.path;
}

TEST_F(DeleteThreadTest, FailureLeavesTheRecordAndTheNextFollows) {
  Add({{"/a", kKindFile, true}, {"/b", kKindFile, true}, {"/c", kKindFile, true}});
  // The walk runs /c, /b, /a. A failure on /b leaves that record undeleted, and /a is still
  // handled.
  fake_->FailOn("/b", EACCES);
  Run();
  EXPECT_EQ(std::vector<bool>({true, false, true}), DeletedFlags());
}

TEST_F(DeleteThreadTest, EntryInUseIsLeftWithoutARemovalCall) {
  Add({{"/a", kKindFile, true}, {"/b", kKindFile, true}});
  // The in-use check comes before the remover: /a gets no call and stays in the fake's tree.
  fake_->MarkInUse("/a");
  Run();
  EXPECT_EQ(std::vector<bool>({false, true}), DeletedFlags());
  EXPECT_EQ(std::vector<std::string>({"/b"}), CalledPaths());
  EXPECT_TRUE(fake_->Exists("/a"));
}

TEST_F(DeleteThreadTest, CancelFinishesTheEntryInHandAndStops) {
  Add({{"/a", kKindFile, true}, {"/b", kKindFile, true}, {"/c", kKindFile, true}});
  fake_->onCall = [this](const FakeRemover::Call& call) {
    // The walk runs from /c, so /b is the second entry. /b's removal completes, /a is never
    // called, and the done message is still posted.
    if (call.path == "/b") thread_->Terminate();
  };
  Run();
  EXPECT_EQ(std::vector<bool>({false, true, true}), DeletedFlags());
  EXPECT_EQ(std::vector<std::string>({"/c", "/b"}), CalledPaths());
  EXPECT_EQ(WM_DELETE_DONE, Handled().back().first);
  EXPECT_TRUE(fake_->Exists("/a"));
}

TEST_F(DeleteThreadTest, CancelWhileTheOwnerShowsThePathRemovesNothingMore) {
  Add({{"/a", kKindFile, true}, {"/b", kKindFile, true}});
  owner_.onMessage = [this](int message, const std::string& path) {
    // /b is the first path shown because the walk starts at the end, so terminating here stops the
    // run before any remover call.
    if (message == WM_CURRENT_PATH && path == "/b") thread_->Terminate();
  };
  Run();
  EXPECT_TRUE(fake_->calls.empty());
  EXPECT_EQ(std::vector<bool>({false, false}), DeletedFlags());
}

}  // namespace

namespace {

// A history database is cleaned inside in every method; the remover never sees it.
TEST_F(DeleteThreadTest, AHistoryDatabaseIsCleanedInPlaceWhateverTheMethod) {
  for (TQKDeleteMode mode : {dmRemove, dmMoveToRecycleBin, dmShred}) {
    SCOPED_TRACE(int(mode));
    // Each mode gets a fresh fixture folder and database, so a pass cannot see the previous pass's
    // cleaning.
    const std::string places = MakeFixtureDir("profile") + "/places.sqlite";
    MakePlacesDatabase(places);
    config_.Settings.DeleteFiles.Mode = mode;
    TQKFileList list(config_);
    list.AddCleanInPlaceIfExists(places, grFirefoxHistory);
    auto remover = std::make_unique<FakeRemover>();
    const FakeRemover& fake = *remover;
    PumpingOwner owner;
    TQKThreadDelete thread(owner, config_, list, std::move(remover));
    thread.Resume();
    owner.PumpUntil(WM_DELETE_DONE);
    thread.WaitFor();
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_TRUE(list.Items(0).Deleted);
    EXPECT_EQ(ndNone, list.Items(0).NotDeleted);
    // History visits are emptied while a bookmark row stays, so the file is cleaned rather than
    // removed, and the remover is never called.
    EXPECT_EQ("0", QueryRows(places, "SELECT count(*) FROM moz_historyvisits"));
    EXPECT_EQ("Kept", QueryRows(places, "SELECT title FROM moz_bookmarks WHERE fk = 1"));
  }
}

TEST_F(DeleteThreadTest, AHistoryDatabaseInUseStaysAndSaysSo) {
  const std::string places = MakeFixtureDir("profile") + "/places.sqlite";
  MakePlacesDatabase(places);
  list_->AddCleanInPlaceIfExists(places, grFirefoxHistory);
  // A child process holds the database locked as a running browser would, for as long as the test
  // runs.
  const HoldingChild firefox([&] { return LockDatabaseAsBrowser(places); });
  Run();
  EXPECT_EQ(std::vector<bool>({false}), DeletedFlags());
  EXPECT_EQ(ndInUse, list_->Items(0).NotDeleted);
}

TEST_F(DeleteThreadTest, AHistoryDatabaseReplacedSinceTheSearchIsNotTouched) {
  const std::string profile = MakeFixtureDir("profile");
  MakePlacesDatabase(profile + "/places.sqlite");
  list_->AddCleanInPlaceIfExists(profile + "/places.sqlite", grFirefoxHistory);
  MakePlacesDatabase(profile + "/other.sqlite");
  // The file at the recorded path is replaced by another database after the search, so the thread
  // reports ndChanged and leaves all 7 visits of the new file.
  ASSERT_EQ(0, rename((profile + "/other.sqlite").c_str(), (profile + "/places.sqlite").c_str()));
  Run();
  EXPECT_EQ(std::vector<bool>({false}), DeletedFlags());
  EXPECT_EQ(ndChanged, list_->Items(0).NotDeleted);
  EXPECT_EQ("7", QueryRows(profile + "/places.sqlite", "SELECT count(*) FROM moz_historyvisits"));
}

}  // namespace

namespace {

// Each store cleaned in place by what it is, with the reason of one that stays.
TEST_F(DeleteThreadTest, EachStoreIsCleanedInPlaceByItsNameOrSaysWhyNot) {
  const struct {
    const char* name;
    const char* content;  // "" for a real store
    uint8_t reason;
  } cases[] = {
      {"places.sqlite", "", ndNone},
      {"Preferences", "{\"profile\": {}}", ndNone},
      {"Preferences", "{\"profile\": ", ndDamaged},
      {"Web Data", "not a database, but text long enough to fill its first page", ndDamaged},
      {"Favicons", "not a database, but text long enough to fill its first page", ndDamaged},
      {"storage.sqlite", "not a database, but text long enough to fill its first page", ndDamaged},
      {"permissions.sqlite", "not a database, but text long enough to fill its first page",
       ndDamaged},
      {"Unknown", "{}", ndOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.content);
    const std::string path = MakeFixtureDir("profile") + "/" + c.name;
    // An empty content makes a real places database. Any other content is written as plain text
    // under that store's name.
    if (*c.content)
      WriteFile(path, c.content);
    else
      MakePlacesDatabase(path);
    TQKFileList list(config_);
    list.AddCleanInPlaceIfExists(path, grChromeHistory);
    PumpingOwner owner;
    TQKThreadDelete thread(owner, config_, list, std::make_unique<FakeRemover>());
    thread.Resume();
    owner.PumpUntil(WM_DELETE_DONE);
    thread.WaitFor();
    // A record counts as deleted exactly when no reason is given. The file exists in every case
    // because cleaning in place never removes it.
    EXPECT_EQ(c.reason == ndNone, list.Items(0).Deleted);
    EXPECT_EQ(c.reason, list.Items(0).NotDeleted);
    EXPECT_TRUE(Exists(path));
  }
}

}  // namespace
