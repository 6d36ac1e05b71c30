// The search thread of a cleaning run: fills the run's found-file list with what the sweeps
// find, in a fixed order of groups: the file-mask sweep over the ticked drives, the browser
// data, then the system locations.
//
// Only the trash sweep enters trash folders: every other walk passes them by, with everything
// in them, wherever it meets them (TrashNames, and the home trash of any user).
//
// The walks (TreeWalk) take every entry as it is and read the file system the thread was
// given; what they find goes to the thread's found-file list through WalkRecorder. Each
// location is first judged by IsPathAllowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/qk_config.h"
#include "engine/Masks.h"
#include "engine/mask_set.h"
#include "engine/qk_files.h"
#include "engine/worker_thread.h"
#include "engine/trash_folders.h"
#include "engine/walk_recorder.h"
#include "engine/walk_rules.h"
#include "platform/browser_folders.h"
#include "platform/file_system.h"
#include "platform/listening_sockets.h"
#include "platform/system_locations.h"

// The operations below run in the search thread. They are public so that a sweep can be
// driven on its own; nobody may call them while the thread runs.
class TQKThreadFind : public TQKThread, private WalkRecorder {
 public:
  // Builds the search masks and the directory exceptions from config.Settings (taken once;
  // later changes do not reach this run). Throws EMaskException for an invalid mask, before
  // any thread exists. `config` and `list` must outlive the thread; the flags, the drives and
  // the browser detection are read from `config` while the search runs, so nothing may write
  // it then. Until WM_SEARCH_DONE arrives, only this thread touches `list`. Every sweep
  // reads the machine's folders through `fileSystem`, which must outlive the thread.
  TQKThreadFind(TQKThreadOwner& owner, const TQKConfig& config, TQKFileList& list,
                FileSystem& fileSystem = FileSystem::Default());
  ~TQKThreadFind() override;

  // The three groups of sweeps in order, each started only while the thread is not
  // terminated. Called by the thread body.
  void Search();

  // The folders the walks could not search for a reason other than a rule, in the order met:
  // they could not be opened or read (a ticked drive's root included), vanished, or could not
  // be proved to be the folder seen before. Read them once the search has ended.
  const std::vector<std::string>& NotSearchedFolders() const { return notSearched_; }
  int NotSearched() const { return static_cast<int>(notSearched_.size()); }

  // Whether `path` may be swept: it is not empty, some drive is configured, no component of
  // it is a directory exception and, with `checkDrive`, the drive holding it is a ticked
  // drive. With `checkDrive` false a sub-path such as "/Cache" asks only about its names.
  bool IsPathAllowed(const std::string& path, bool checkDrive) const;

  // Records everything below `dir` (not `dir` itself): subdirectories as directory records
  // before their contents, files that are not read-only; directory exceptions are skipped
  // with everything below them. A missing or unreadable `dir` records nothing.
  void CollectTree(const std::string& dir, uint8_t group);

  // Records the files (links included, directories not) of `dir` whose names fit `pattern`
  // ("*" any run of characters, "?" one character, case-sensitive) and are not read-only.
  // No recursion.
  void CollectPattern(const std::string& dir, uint8_t group, std::string_view pattern);

  // The file-mask sweep: every ticked drive that is fixed or ready, walked whole (a ticked
  // drive that is missing counts as not searched), or instead the configuration's
  // SearchFolders that lie in no trash folder.
  void SweepSearchMasks();
  // Records the files below `dir` whose names match a search mask (group 0), except read-only
  // files and files of system accounts.
  void SearchMasksTree(const std::string& dir);

  // The browser sweeps, each gated by its flags and by the detection result.
  void SweepInternetExplorer();
  void SweepFirefox();
  void SweepOpera();
  void SweepSafari();
  void SweepChrome();

  // The system location sweeps, each gated by its flag.
  void SweepTemporaryDirectory();
  void SweepRecentDocuments();
  void SweepRecycleBins();  // Linux: the Trash folders; Windows: the recycle bins
  void SweepOldUpdateFiles();
  void SweepSystemLog();

  // The desktop's own junk (sweep_desktop.cpp), each gated by its flag: archived and
  // corrupt journal files, old thumbnails, old crash reports, the applications' old caches.
  void SweepJournalArchives();
  void SweepThumbnails();
  void SweepCrashReports();
  void SweepApplicationCaches();

 protected:
  void Execute() override;

 private:
  using WalkRules = ::WalkRules;

  // Folders whose entries of web sites are taken whole: the subfolders of `folder` whose
  // names begin with one of `prefixes`.
  struct OriginFolder {
    const char* folder;
    std::vector<const char*> prefixes;
  };
  // One kind of a browser's data, by names relative to the folder handed to the step.
  struct DataNames {
    std::vector<const char*> files;      // looked up by name
    std::vector<const char*> databases;  // looked up by name, each with its journals
    std::vector<const char*> folders;    // their contents are collected
    std::vector<OriginFolder> origins;   // each site's folder with its contents
    std::vector<const char*> inPlace = {};  // stores cleaned inside (in_place_cleaning.h)
  };
  struct BrowserLayout {
    DataNames cookies;
    DataNames cache;
    DataNames history;
  };
  static const BrowserLayout kFirefoxLayout;
  static const BrowserLayout kOperaLayout;
  static const BrowserLayout kChromiumLayout;
  static const BrowserLayout kChromiumInstallLayout;
  static const BrowserLayout kSafariLayout;

  // A walk of everything below `dir` as `rules` say (the search's own lists added), the
  // folder opened by the walk or, for WalkReader, already open as `reader` at `path`.
  void WalkFrom(const std::string& dir, const WalkRules& rules);
  void WalkReader(DirectoryReader& reader, const std::string& path, const WalkRules& rules);
  static WalkRules CollectRules(uint8_t group);
  // The time before which an entry counts as old by AdditionalOptions.TemporaryMinimumAge
  // (seconds since 1970); 0 when every entry does.
  int64_t MinimumAgeLimit() const;
  // Files only, none younger than the minimum age, none that a process holds.
  WalkRules AgedFileRules(uint8_t group);
  // The files held now, taken at the first question of this search.
  const HeldFiles& Held();
  static WalkRules TrashWalkRules();
  // The trash folders of one drive (sweep_trash.cpp).
  void CollectTrashesOf(const std::string& root);
  // Every subfolder of `parent` (at `path`) on its mount whose name passes `isTrashName`.
  void CollectTrashFoldersIn(DirectoryReader& parent, const std::string& path,
                             bool (*isTrashName)(std::string_view));
  void CollectTrashFolder(DirectoryReader& folder, const std::string& path);
  // The folders of the Windows folder whose names fit `pattern`, each recorded before its
  // contents (sweep_system.cpp).
  void CollectUninstallFolders(const char* pattern);

  // Per-kind browser steps: each does nothing once terminated or with its kind off.
  void CollectBrowserCookies(const std::string& dir, const BrowserLayout& layout, uint8_t group);
  void CollectBrowserCache(const std::string& dir, const BrowserLayout& layout, uint8_t group);
  void CollectBrowserHistory(const std::string& dir, const BrowserLayout& layout, uint8_t group);
  // The whole contents of a profile's own cache folder `dir` (the folder stays).
  void CollectCacheFolder(const std::string& dir, uint8_t group);
  void CollectNames(const std::string& dir, const DataNames& names, uint8_t group);
  void CollectOrigins(const std::string& dir, const OriginFolder& origins, uint8_t group);
  void SweepFirefoxProfile(const std::string& roaming, const std::string& local,
                           const std::string& path, bool relative);
  void SweepOperaPair(const std::string& roaming, const std::string& local,
                      const BrowserLayout& layout);
  // Every install of the Chromium-family browsers under `setting`, with the groups of its
  // three kinds; an install whose browser runs contributes nothing.
  void SweepChromiumFamily(BrowserSetting setting, uint8_t cookies, uint8_t cache, uint8_t history);
  bool BrowserWanted(TQKFlag flag, bool installed) const;

  bool IsOnTickedDrive(const std::string& path) const;
  // A location of the machine as the sweeps use it (SweepLocation): the base folders come in
  // long form, so it is judged by the drive it really lies on; what a profile, a cache folder
  // or a trash folder derives from them is taken only as a real folder of the running user
  // (or root) below them, never through a link or "..". "" when it may not be swept.
  static std::string Location(const std::string& path);
  const TQKRecordConfig& Settings() const { return config_.Settings; }

  // WalkRecorder: into list_ and notSearched_.
  bool Add(std::string_view path, int64_t size, uint8_t kind, uint8_t group,
           const EntryInfo& entry, const EntryInfo& folder) override;
  void NeedsAdministrator(int64_t size) override { list_.NoteNeedsAdmin(size); }
  void Withdraw(int record) override { list_.Withdraw(record); }
  int Count() const override { return list_.Count(); }
  void NoteNotSearched(const std::string& path) override { notSearched_.push_back(path); }
  void Entering(const std::string& path) override { OfferCurrentPath(path); }
  bool Stopped() const override { return Terminated(); }

  const TQKConfig& config_;
  TQKFileList& list_;
  FileSystem& fileSystem_;
  TQKArrayMasks searchMasks_;
  TMaskSet searchMaskSet_;  // searchMasks_ as the walk tests them
  TQKArrayMasks directoryExceptions_;
  TQKArrayMasks tempKeepList_;
  // AdditionalOptions.ApplicationCacheKeepList and what other sweeps take from the cache folder
  TQKArrayMasks cacheKeepList_;
  std::optional<HeldFiles> held_;
  ListeningSockets listening_;  // as the temporary-folder sweep began
  const TrashFolders trash_;
  std::vector<std::string> notSearched_;  // written by the search thread alone
};
