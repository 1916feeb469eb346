// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cartelle {

// A file written beside its destination and put in place only on Commit, so
// that a run that fails, is stopped or is killed leaves what was there as it
// was. Until Commit the file has no name (O_TMPFILE) where the file system
// allows, so that not even a killed run leaves one behind; elsewhere it has
// a temporary name beside the destination.
//
// The destination is resolved here, one component at a time, rather than by
// the kernel: a symbolic link is followed only where the kernel's
// fs.protected_symlinks rule would follow it (the link belongs to the runner,
// or it is not in a sticky world-writable folder, or it belongs to that
// folder's owner), whatever that setting is on this machine, and at every
// hop of a chain; by the same token, as fs.protected_regular has it, another
// user's file in such a folder is not replaced. What lies at the end must be
// a regular file or nothing; a link that leads to nothing is refused, so that
// no file is ever made outside the folder named. Every error is a RunError
// with one sentence, in the messages' language (common/message.h).
class SafeFile {
 public:
  // Checks `path` as the constructor would, before a run begins, and creates
  // nothing: not a regular file (device, FIFO, socket, folder), a link the
  // rule above would not follow, a missing folder, a folder without write
  // permission, a read-only file, a name too long for the file system.
  static void CheckDestination(const std::string& path);

  // Checks, then creates the new file, unnamed or under a temporary name
  // (O_EXCL, never following a link), in the destination's own folder, with
  // the permissions and owner of the file it will replace.
  explicit SafeFile(std::string path);

  // A scratch file, such as a print spool: created as above in `folder`, its
  // name made from `stem`, but never committed; read it by temporary_path().
  struct Scratch {};
  SafeFile(const std::string& folder, std::string stem, Scratch);

  ~SafeFile();  // an uncommitted temporary file is removed

  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Appends bytes; throws at once when the file system takes fewer than all
  // of them (a full disk, a quota).
  void Write(std::string_view bytes);

  // Puts every byte on disk (fsync) and closes the file, still under its
  // temporary name.
  void Finish();

  // Replaces the destination, on disk with its folder; only after Finish.
  // Throws, changing nothing, when something other than a regular file has
  // taken the destination's place since it was checked.
  void Commit();

  // Commit, undoably: the file that was replaced stays, under the temporary
  // name, until KeepCommit drops it or UndoCommit puts it back. For a file
  // committed together with another, the one that went first is undone when
  // the second cannot be put in place. Where the file system cannot swap two
  // names the old file is gone at once, and UndoCommit cannot bring it back.
  void CommitUndoably();
  void KeepCommit();
  // Puts the replaced file back, or removes the committed one when nothing
  // was there before; false when that cannot be done (the file system could
  // not swap names, or something else has taken the name since).
  bool UndoCommit();

  // An exclusive lock (flock) on the destination's folder, held by every
  // run that commits files together while it puts them in place, so that no
  // two such commits interleave. Blocks until the lock is free.
  class FolderLock {
   public:
    // Takes the lock on `folder` (from OpenFolder), or throws RunError
    // naming `path` where the file system refuses locks. `on_wait`, when
    // given, is called once before blocking on a lock that another holds.
    FolderLock(int folder, const std::string& path,
               const std::function<void()>& on_wait = {});
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

   private:
    int fd_;
  };
  // The folder opened for reading, for a FolderLock; the caller closes it.
  // Throws when the folder cannot be opened so.
  int OpenFolder() const;

  // The folder that a file at `path` would be written in, found by the
  // rule above and opened for reading (for a FolderLock) without creating
  // anything; the caller closes it. Throws as CheckDestination does.
  static int OpenFolderOf(const std::string& path);

  // Two files put in place as one: `cards` (a file the other describes; null
  // when that goes elsewhere, to a printer), then `last`, whose replacement
  // is the moment the pair changes. Both must be finished, and the caller
  // holds the folder lock of `last`. Before either moves, a note beside
  // `last` names both new files and the names they take; a run killed on the
  // way leaves the note, and the next run through that folder's lock ends
  // the commit from it (FinishPairOf): the old pair put back while `last`
  // had not moved, the replaced files dropped once it had.
  class PairCommit {
   public:
    PairCommit(SafeFile* cards, SafeFile& last);  // both in place, undoably
    ~PairCommit();  // without Keep: the old pair back
    PairCommit(const PairCommit&) = delete;
    PairCommit& operator=(const PairCommit&) = delete;
    // Drops the replaced files and the note.
    void Keep();

   private:
    void PutBack();

    SafeFile* cards_;
    SafeFile& last_;
    std::string note_;  // the note's name in the folder of `last`
    bool kept_ = false;
  };
  // Ends, from its note, a pair commit to `last_path` that a killed run left
  // half done, as PairCommit describes; nothing when there is none. Under the
  // folder lock of `last_path`. A note that is not the runner's own, or that
  // names anything but such a commit's files, is left alone.
  static void FinishPairOf(const std::string& last_path);

  // The temporary file's path, valid within this process while the SafeFile
  // lives, whatever links led to its folder.
  const std::string& temporary_path() const { return temporary_path_; }
  const std::string& path() const { return path_; }

  // Removes every temporary file that a live SafeFile holds. Async-signal
  // safe, for a signal handler that then ends the process.
  static void RemoveTemporaryFiles();

 private:
  void Create();
  // The temporary name a commit will give the file, chosen now so that a
  // note can name it before the file takes it.
  const std::string& PlanName();
  void CreateNamed(mode_t mode);  // the temporary file, under its name
  void Name();       // gives the unnamed file its temporary name, and closes it
  void Release();    // closes, and removes an uncommitted temporary file
  void Committed();  // marks the file in place and syncs its folder
  void SyncFolder();

  std::string path_;
  std::string temporary_path_;
  std::string name_;            // of the destination, in its folder
  std::string temporary_name_;  // in the same folder
  std::string planned_name_;    // the name Name() gives, from PlanName
  int folder_ = -1;             // the destination's folder, resolved
  int fd_ = -1;                 // the temporary file while it is written
  int slot_ = -1;               // where RemoveTemporaryFiles finds it
  bool existed_ = false;        // a regular file was at the destination
  struct stat replaced_ {};     // that file, when one was there
  bool finished_ = false;
  bool committed_ = false;
  bool holds_replaced_ = false;     // the replaced file, under temporary_name_
  bool replaced_for_good_ = false;  // by a rename that cannot be undone
  struct stat written_ {};          // the new file, from Finish
  bool scratch_ = false;
  bool sync_deferred_ = false;  // Committed leaves the folder's sync
};

// The same link rule, for the files a program keeps of its own (the board's
// saved game and its folder), so that making the folder, reading the file
// and setting a damaged one aside go where writing it would, and nowhere
// else. Each throws RunError with one sentence.

// Opens the folder at `path`, found by the rule, as an O_PATH descriptor
// that the caller closes; -1 when it, or a folder above it, is missing.
// With `make`, each missing folder is made instead (0700) inside the folder
// the walk has reached, so that no link is followed to make it that the rule
// would not follow.
int OpenFolder(const std::string& path, bool make);

// The text of the regular file at `path`, found by the rule and opened
// without following a link put there since and without blocking; nullopt
// when nothing is there, nor perhaps its folder. Anything else is refused
// (thrown), unread: a folder, FIFO, device or socket, a file of /proc or
// /sys, a link the rule would not follow or one that leads to nothing, a
// file longer than `max_bytes`, a failed read. `opened`, when given, gets
// the details of the file read.
std::optional<std::string> ReadOwnFile(const std::string& path,
                                       size_t max_bytes,
                                       struct stat* opened = nullptr);

// Renames what is at `path` itself (a link, a folder, a FIFO as well as a
// file; never what a link there leads to) to `new_name` in the same folder,
// that folder found by the rule. False, renaming nothing, when `new_name`
// is taken.
bool RenameBeside(const std::string& path, const std::string& new_name);

}  // namespace cartelle
