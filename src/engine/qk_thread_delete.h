// The delete thread of a cleaning run: removes every ticked entry of the found-file list with
// the configured method and records per entry whether that succeeded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/qk_config.h"
#include "engine/qk_files.h"
#include "engine/worker_thread.h"
#include "platform/remover.h"

class TQKThreadDelete : public TQKThread {
 public:
  // `config` and `list` must outlive the thread; until WM_DELETE_DONE arrives only this
  // thread touches `list` (it reads Ticked, Path and Kind and writes Deleted) and nothing may
  // write `config`. `remover` does the removals; null means the platform's own.
  TQKThreadDelete(TQKThreadOwner& owner, const TQKConfig& config, TQKFileList& list,
                  std::unique_ptr<Remover> remover = nullptr);
  ~TQKThreadDelete() override;

  // One pass over `list` from the last record to the first, so a folder's contents go before
  // the folder. The method is read from DeleteFiles.Mode once, at the start (an unknown value
  // means plain removal). Before each record the pass stops when the thread is terminated
  // (the records not reached keep Deleted false). A record that is not ticked, or that the
  // administrator helper found (Admin), is skipped and keeps Deleted false. A ticked one: its path is offered to the owner, then, unless the
  // thread was terminated meanwhile, it is removed; Deleted tells whether that succeeded and
  // NotDeleted why not. An entry that another process holds open, or that is no longer what
  // the search found, is left and counts as not deleted. A folder goes only once it is empty,
  // with every method: what was not taken below it keeps it (ndNotEmpty). A record with acCleanInPlace is
  // cleaned inside instead, whatever the method (CleanInPlace). Called by the thread body.
  void DeleteTicked(TQKFileList& list);

  // The fewest records below a folder for it to go into the trash whole: a whole move takes a
  // fresh look at every process's open files, which costs as much as moving a few hundred
  // entries one by one.
  static constexpr int kWholeFolderMinRecords = 256;

  // The three methods, on an entry that must still be what the search saw (`seen`).
  OsError RemoveEntry(const std::string& path, bool isDirectory, const SeenEntry& seen);
  OsError RecycleEntry(const std::string& path, bool isDirectory, const SeenEntry& seen);
  OsError ShredEntry(const std::string& path, bool isDirectory, const SeenEntry& seen);

  // What the search saw of `record`: entries owned by a system account may go only where the
  // search takes them (every sweep but the file masks).
  static SeenEntry SeenOf(const TQKRecordFile& record);

 protected:
  // DeleteTicked, then WM_DELETE_DONE, posted in every case.
  void Execute() override;

 private:
  // Removes the history inside the record's database, when it still is the file the search
  // found (else NotDeleted is ndChanged); Deleted tells whether that succeeded, NotDeleted is
  // ndInUse when the database was locked or busy.
  void CleanInPlace(TQKRecordFile& record);

  using Method = OsError (TQKThreadDelete::*)(const std::string&, bool, const SeenEntry&);
  // Removes the ticked record `index` of `list` with `method`, setting Deleted and NotDeleted
  // (and the list's detail of a refused trash).
  void DeleteRecord(TQKFileList& list, int index, Method method);
  // Moves the folder record `first` of `list` with the records up to `end` (not included)
  // below it into the trash in one move, noting each one's outcome; false when the remover
  // cannot (nothing changed then).
  bool RecycleWhole(TQKFileList& list, int first, int end);
  // Sets Deleted and NotDeleted of record `index` of `list` from the removal's `error` (and
  // the list's detail of a refused trash).
  static void NoteResult(TQKFileList& list, int index, const OsError& error);
  static Method MethodFor(uint8_t mode);

  const TQKConfig& config_;
  TQKFileList& list_;
  std::unique_ptr<Remover> remover_;
};
