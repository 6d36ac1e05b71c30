// Moving a folder into the trash with everything in it in one step, taking nothing that was
// not judged (Remover::RecycleFolderWhole).
//
// An empty folder E like the folder F (owner, group, mode) is made in files/ of the trash and
// swapped with F by renameat2(RENAME_EXCHANGE): F is in the trash, E at F's place, and that
// name is never vacant. Then the moved F is walked from its handles (names and numbers from
// the listing) and compared with the judged entries. F itself or a folder in it that another
// process holds (open, or as its working or root folder, in a picture taken after the
// exchange), a mount met inside it, an entry that would not go back (an ordinary user's rename
// rules), or judged entries below a folder that is not judged itself undo the exchange: the
// caller moves the entries one by one instead. Else every entry that is not judged, no longer what the
// search saw, or held by another process goes back into E (in copies of the folders above it
// made there, with their owners and modes) before the move counts, and E is removed again
// when nothing went back. An entry that fails to go back stays in the trash with F, never
// removed, and fails F's result.
#pragma once

#include <sys/stat.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/linux/linux_open_files.h"
#include "platform/linux/linux_unique_fd.h"
#include "platform/os_error.h"
#include "platform/remover.h"

// Whether a mount of this process's table lies below the folder `path`.
bool HasMountBelow(const std::string& path);

class WholeFolderMove {
 public:
  // F is the entry `name` of the folder handle `parent` (shown as `path`), held as `folder`
  // (a readable handle, `folderStat` its attributes, already checked against what the search
  // saw); `below` are the judged entries below it. `held` gives the entries other processes hold (taken again after the
  // exchange).
  WholeFolderMove(int parent, const std::string& name, const std::string& path, int folder,
                  const struct stat& folderStat, const std::vector<SeenBelow>& below, unsigned uidMin, OpenFiles& held);

  // The move for Trash::MoveToTrashBy: 0 once F is in files/`trashName` (see Undone), -1 with
  // errno when it is not (nothing changed).
  int operator()(int files, const std::string& trashName);

  // Whether the exchange was undone after all, F back in its place: the caller moves the
  // entries one by one. Its trash record stays only when E could not be taken out of the trash.
  bool Undone() const { return undone_; }
  const OsError& FolderResult() const { return folderResult_; }
  std::vector<OsError> TakeResults() { return std::move(results_); }

 private:
  // An entry of the moved F that goes back into E.
  struct Back {
    std::string folder;  // its folder, relative to F ("" for F itself)
    std::string name;
  };
  // A judged folder of the moved F as the walk found it.
  struct Folder {
    uid_t uid;
    gid_t gid;
    mode_t mode;
  };

  // Fills judged_, holdsJudged_, results_ and found_ from below_.
  void IndexJudged();
  // Makes the folder just made as files/`trashName` E, like F; false with errno when it
  // cannot.
  bool MakeStandIn(int files, const std::string& trashName);
  // Walks the folder `fd` (taken over) of the moved F, at `relative` ("" or "a/b/"), whose
  // identity is `inode`; false when the exchange must be undone.
  bool Plan(int fd, const std::string& relative, uint64_t inode, const Folder& attributes);
  // Plans the entry `name` (a folder or not, its number `number`) of the walked folder `dir`
  // (number `folderInode`, attributes `attributes`); false to undo.
  bool PlanEntry(int dir, const std::string& relative, const std::string& name, bool isFolder,
                 uint64_t number, uint64_t folderInode, const Folder& attributes);
  // Plans the entry `name` of `folder` (handle `dir`, attributes `from`) to go back; false to
  // undo when it could not.
  bool GoesBack(const std::string& folder, const std::string& name, const Folder& from, int dir,
                bool isFolder);
  // Whether an ordinary user may rename the entry `name` out of the folder `dir` (`from`).
  bool MayMoveBack(const Folder& from, int dir, const std::string& name, bool isFolder) const;
  bool HasJudgedBelow(const std::string& folder) const;
  // Takes the entries of backs_ back into E; the failures fail F's result.
  void MoveBack();
  // The copy of the judged folder `folder` (relative, "" for F) in E, made when missing.
  int MirrorOf(const std::string& folder);
  // The judged folder `folder` in the moved F.
  int SourceOf(const std::string& folder);
  // Swaps F and E back and takes E out of the trash; -1 with errno ECANCELED, or 0 when E
  // had to stay there.
  int Undo(int files, const std::string& trashName);
  // Moves what was put into E while it stood in F's place into F, back there now.
  void ReturnStrays();
  // Removes E from F's place when it is still there and holds nothing.
  void RemoveStandIn();

  const int parent_;
  const std::string& name_;
  const std::string& path_;
  const int folder_;
  const struct stat& folderStat_;
  const std::vector<SeenBelow>& below_;
  const unsigned uidMin_;
  OpenFiles& held_;

  std::unordered_map<std::string_view, size_t> judged_;  // relative path -> index in below_
  std::unordered_set<std::string> holdsJudged_;  // the folders with judged entries below
  std::vector<bool> found_;                      // which of below_ the walk met
  std::vector<Back> backs_;
  std::map<std::string, Folder> folders_;  // judged folders of F by relative path ("" is F)
  std::map<std::string, UniqueFd> mirrors_;  // the copies in E made so far
  std::string sourceFolder_;  // the folder of F that source_ holds
  UniqueFd source_;
  UniqueFd standIn_;  // E
  struct stat standInStat_ {};
  bool undone_ = false;
  OsError folderResult_;
  std::vector<OsError> results_;
};
