// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

#include "common/safe_file.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sstream>
#include <utility>

#include "common/message.h"
#include "common/run_error.h"
#include "common/shown_value.h"
#include "common/system_reason.h"

namespace cartelle {
namespace {

// Linux follows at most 40 links in one path; so does this walk.
constexpr int kMaxLinks = 40;

// The temporary name adds a dot before and ".XXXXXX" after the destination's
// name, which is cut short where it would not fit.
constexpr size_t kTemporaryExtra = 8;

// Where the signal handler finds the temporary files: fixed storage, written
// before a slot is published and read without allocating or locking.
constexpr int kSlotCount = 16;
struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<int> folder{-1};
  char name[NAME_MAX + 1];
};
Slot slots[kSlotCount];
static_assert(std::atomic<int>::is_always_lock_free);

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// What was being done when a path failed, for the message.
enum class Doing { kWriting, kReading, kMakingFolder, kSettingAside };

[[noreturn]] void Fail(const std::string& path, const std::string& reason,
                       Doing doing = Doing::kWriting) {
  const std::string shown = ShownValue(path);
  switch (doing) {
    case Doing::kReading:
      throw RunError(
          Message("Impossibile leggere il file {}: {}.", shown, reason));
    case Doing::kMakingFolder:
      throw RunError(
          Message("Impossibile creare la cartella {}: {}.", shown, reason));
    case Doing::kSettingAside:
      throw RunError(
          Message("Impossibile mettere da parte {}: {}.", shown, reason));
    case Doing::kWriting:
      break;
  }
  throw RunError(
      Message("Impossibile scrivere il file {}: {}.", shown, reason));
}

[[noreturn]] void FailErrno(const std::string& path, int error_number,
                            Doing doing = Doing::kWriting) {
  Fail(path, SystemReason(error_number), doing);
}

std::deque<std::string> Components(const std::string& path) {
  std::deque<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (!path.empty() && path[0] == '/') parts.pop_front();
  return parts;
}

std::string KindReason(mode_t mode) {
  if (S_ISDIR(mode)) return Message("è una cartella");
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return Message("è un dispositivo, non un file normale");
  }
  if (S_ISFIFO(mode)) {
    return Message("è una FIFO (pipe con nome), non un file normale");
  }
  if (S_ISSOCK(mode)) return Message("è un socket, non un file normale");
  return Message("non è un file normale");
}

// The kernel's fs.protected_symlinks rule for a link found in `folder`, and
// its fs.protected_regular rule for a file there: in a sticky folder that
// everyone may write, only the runner's or the folder owner's are used.
bool MayUse(const struct stat& entry, const struct stat& folder) {
  const bool shared_sticky =
      (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return entry.st_uid == geteuid() || !shared_sticky ||
         entry.st_uid == folder.st_uid;
}

struct stat FolderInfo(int folder, const std::string& path) {
  struct stat info {};
  if (fstat(folder, &info) != 0) FailErrno(path, errno);
  return info;
}

std::string ReadLink(int link_fd, const std::string& path) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlinkat(link_fd, "", target.data(), target.size());
  if (length < 0) FailErrno(path, errno);
  if (static_cast<size_t>(length) >= target.size()) {
    FailErrno(path, ENAMETOOLONG);
  }
  target.resize(static_cast<size_t>(length));
  if (target.empty()) FailErrno(path, ENOENT);
  return target;
}

// Whether `fd` lies on /proc or /sys, whose "regular" files are the
// kernel's settings and whose links are open files.
bool OnSystemFileSystem(int fd) {
  struct statfs info {};
  return fstatfs(fd, &info) == 0 &&
         (info.f_type == PROC_SUPER_MAGIC || info.f_type == SYSFS_MAGIC);
}

long NameMax(int folder) {
  const long name_max = fpathconf(folder, _PC_NAME_MAX);
  return name_max > 0 ? name_max : NAME_MAX;
}

// Where a destination ends up: its folder, opened, and its name there.
struct Destination {
  Fd folder;  // O_PATH
  std::string name;
  bool exists = false;
  struct stat file {};
  bool missing_folder = false;  // only with Walk::kFileToRead
};

// What a path names, and so how its walk ends.
enum class Walk {
  kFileToWrite,  // a regular file or nothing, in a folder that exists
  kFileToRead,   // the same, or nothing at all on the way
  kFolder,       // a folder, which must exist
  kMakeFolder,   // a folder, made (0700) where it and those above are missing
};

Destination Resolve(const std::string& path, Walk walk = Walk::kFileToWrite) {
  const bool to_folder = walk == Walk::kFolder || walk == Walk::kMakeFolder;
  const Doing doing = walk == Walk::kFileToRead   ? Doing::kReading
                      : walk == Walk::kMakeFolder ? Doing::kMakingFolder
                      : walk == Walk::kFolder     ? Doing::kReading
                                                  : Doing::kWriting;
  if (path.empty()) Fail(path, Message("manca il nome del file"), doing);
  if (path.size() >= PATH_MAX) FailErrno(path, ENAMETOOLONG, doing);
  if (path.find('\0') != std::string::npos) {
    Fail(path, Message("il nome contiene un carattere NUL"), doing);
  }
  Fd folder(open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) FailErrno(path, errno, doing);
  std::deque<std::string> rest = Components(path);
  int links = 0;
  bool through_last_link = false;
  while (true) {
    if (rest.empty()) {
      if (to_folder) return {std::move(folder), "", true, {}};
      Fail(path, KindReason(S_IFDIR), doing);
    }
    const std::string part = std::move(rest.front());
    rest.pop_front();
    const bool last = rest.empty();
    if (part.empty() || part == "." || part == "..") {
      if (last && !to_folder) Fail(path, KindReason(S_IFDIR), doing);
      if (part == "..") {
        folder.Reset(
            openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) FailErrno(path, errno, doing);
      }
      continue;
    }
    if (static_cast<long>(part.size()) > NameMax(folder.get())) {
      FailErrno(path, ENAMETOOLONG, doing);
    }
    // O_PATH with O_NOFOLLOW opens a link itself, so what is checked below is
    // what is used, with no window for a swap in between.
    Fd node(
        openat(folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (node.get() < 0) {
      const int error = errno;
      if (error == ENOENT && walk == Walk::kMakeFolder) {
        // Made where the walk stands, so no link is followed to make it;
        // then walked into as any folder.
        if (OnSystemFileSystem(folder.get())) {
          Fail(path,
               Message("è un file speciale del sistema, non una cartella"),
               doing);
        }
        if (mkdirat(folder.get(), part.c_str(), 0700) != 0 && errno != EEXIST) {
          FailErrno(path, errno, doing);
        }
        rest.push_front(part);
        continue;
      }
      if (error == ENOENT && last && !to_folder) {
        if (through_last_link) {
          Fail(path,
               Message(
                   "è un collegamento simbolico che non porta a nessun file"),
               doing);
        }
        if (OnSystemFileSystem(folder.get())) {
          Fail(path,
               Message("è un file speciale del sistema, non un file normale"),
               doing);
        }
        return {std::move(folder), part, false, {}};
      }
      if (error == ENOENT &&
          (walk == Walk::kFileToRead || walk == Walk::kFolder)) {
        Destination nothing;
        nothing.missing_folder = true;
        return nothing;
      }
      if (error == ENOENT) Fail(path, Message("cartella inesistente"), doing);
      FailErrno(path, error, doing);
    }
    struct stat info {};
    if (fstat(node.get(), &info) != 0) FailErrno(path, errno, doing);
    if (S_ISLNK(info.st_mode)) {
      // The links of /proc (/dev/stdout, /proc/self/fd/1) stand for open
      // files, not for names: their text is no path to write to.
      if (OnSystemFileSystem(node.get())) {
        Fail(path,
             Message("è un file speciale del sistema, non un file normale"),
             doing);
      }
      if (!MayUse(info, FolderInfo(folder.get(), path))) {
        Fail(path,
             Message("è un collegamento simbolico di un altro utente in una "
                     "cartella "
                     "condivisa, e non viene seguito"),
             doing);
      }
      if (++links > kMaxLinks) FailErrno(path, ELOOP, doing);
      const std::string target = ReadLink(node.get(), path);
      std::deque<std::string> hop = Components(target);
      rest.insert(rest.begin(), hop.begin(), hop.end());
      if (target[0] == '/') {
        folder.Reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) FailErrno(path, errno, doing);
      }
      if (last) through_last_link = true;
      continue;
    }
    if (last && !to_folder) {
      if (!S_ISREG(info.st_mode)) Fail(path, KindReason(info.st_mode), doing);
      if (OnSystemFileSystem(node.get())) {
        Fail(path,
             Message("è un file speciale del sistema, non un file normale"),
             doing);
      }
      if (!MayUse(info, FolderInfo(folder.get(), path))) {
        Fail(
            path,
            Message(
                "è un file di un altro utente in una cartella condivisa, e non "
                "viene sostituito"),
            doing);
      }
      return {std::move(folder), part, true, info};
    }
    if (!S_ISDIR(info.st_mode)) {
      // No folder there, so nothing to read in it either.
      if (walk == Walk::kFileToRead || walk == Walk::kFolder) {
        Destination nothing;
        nothing.missing_folder = true;
        return nothing;
      }
      FailErrno(path, ENOTDIR, doing);
    }
    if (last && OnSystemFileSystem(node.get())) {
      Fail(path, Message("è un file speciale del sistema, non una cartella"),
           doing);
    }
    folder = std::move(node);
  }
}

void CheckFolder(const Destination& destination, const std::string& path) {
  if (faccessat(destination.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    const int error = errno;
    if (error == EACCES) Fail(path, Message("permesso negato nella cartella"));
    FailErrno(path, error);
  }
  // The file is replaced through its folder, which would let a run put a new
  // file in place of one that it could not write: a read-only file stays.
  // So does one that nobody may write, which root could.
  if (destination.exists &&
      ((destination.file.st_mode & 0222) == 0 ||
       faccessat(destination.folder.get(), destination.name.c_str(), W_OK,
                 AT_EACCESS) != 0)) {
    Fail(path, Message("il file è in sola lettura"));
  }
}

std::string TemporaryName(const std::string& name, long name_max) {
  size_t keep =
      std::min(name.size(), static_cast<size_t>(name_max) -
                                std::min<size_t>(name_max, kTemporaryExtra));
  // Never cut a UTF-8 character in two.
  while (keep > 0 && keep < name.size() &&
         (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
    --keep;
  }
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char random[6] = {};
  if (getrandom(random, sizeof random, 0) != sizeof random) {
    // Only a clash is at stake, which O_EXCL already refuses.
    for (unsigned char& byte : random)
      byte = static_cast<unsigned char>(rand());
  }
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the
  // concatenation once this is inlined.
  std::string temporary(1, '.');
  temporary.append(name, 0, keep);
  temporary += '.';
  for (unsigned char byte : random) {
    temporary += kLetters[byte % (sizeof kLetters - 1)];
  }
  return temporary;
}

int TakeSlot(int folder, const std::string& name) {
  for (int i = 0; i < kSlotCount; ++i) {
    bool expected = false;
    if (slots[i].taken.compare_exchange_strong(expected, true)) {
      std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
      slots[i].folder.store(folder);
      return i;
    }
  }
  return -1;
}

void ReleaseSlot(int slot) {
  if (slot < 0) return;
  slots[slot].folder.store(-1);
  slots[slot].taken.store(false);
}

}  // namespace

int OpenFolder(const std::string& path, bool make) {
  Destination folder = Resolve(path, make ? Walk::kMakeFolder : Walk::kFolder);
  return folder.missing_folder ? -1 : folder.folder.Release();
}

std::optional<std::string> ReadOwnFile(const std::string& path,
                                       size_t max_bytes, struct stat* opened) {
  const Destination found = Resolve(path, Walk::kFileToRead);
  if (found.missing_folder || !found.exists) return std::nullopt;
  // Opened again for reading, by the name the walk checked and without
  // following a link put there since; without O_NONBLOCK a FIFO swapped in
  // would hold the open until someone writes.
  Fd file(openat(found.folder.get(), found.name.c_str(),
                 O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) FailErrno(path, errno, Doing::kReading);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) FailErrno(path, errno, Doing::kReading);
  if (!S_ISREG(info.st_mode)) {
    Fail(path, KindReason(info.st_mode), Doing::kReading);
  }
  if (info.st_dev != found.file.st_dev || info.st_ino != found.file.st_ino) {
    Fail(path, Message("è stato sostituito mentre lo si apriva"),
         Doing::kReading);
  }
  const std::string too_big =
      Message("è più grande di {} KiB, troppo per questo file",
              std::to_string(max_bytes / 1024));
  if (static_cast<uint64_t>(info.st_size) > max_bytes) {
    Fail(path, too_big, Doing::kReading);
  }
  if (opened != nullptr) *opened = info;
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      FailErrno(path, errno, Doing::kReading);
    }
    if (got == 0) return text;
    // A file that grows while it is read is held to the same limit.
    if (text.size() + static_cast<size_t>(got) > max_bytes) {
      Fail(path, too_big, Doing::kReading);
    }
    text.append(buffer, static_cast<size_t>(got));
  }
}

bool RenameBeside(const std::string& path, const std::string& new_name) {
  const size_t slash = path.rfind('/');
  const std::string name =
      slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder_path = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                               : path.substr(0, slash);
  if (name.empty() || name == "." || name == ".." ||
      new_name.find('/') != std::string::npos) {
    Fail(path, Message("non è il nome di un file"), Doing::kSettingAside);
  }
  const Destination folder = Resolve(folder_path, Walk::kFolder);
  if (folder.missing_folder)
    Fail(path, Message("cartella inesistente"), Doing::kSettingAside);
  const int at = folder.folder.get();
  if (renameat2(at, name.c_str(), at, new_name.c_str(), RENAME_NOREPLACE) ==
      0) {
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) {
    FailErrno(path, errno, Doing::kSettingAside);
  }
  // A file system without RENAME_NOREPLACE: the name is looked at just
  // before, through the same folder.
  struct stat taken {};
  if (fstatat(at, new_name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
    return false;
  }
  if (renameat(at, name.c_str(), at, new_name.c_str()) != 0) {
    FailErrno(path, errno, Doing::kSettingAside);
  }
  return true;
}

void SafeFile::CheckDestination(const std::string& path) {
  CheckFolder(Resolve(path), path);
}

SafeFile::SafeFile(std::string path) : path_(std::move(path)) {
  Destination destination = Resolve(path_);
  CheckFolder(destination, path_);
  folder_ = destination.folder.Release();
  name_ = destination.name;
  existed_ = destination.exists;
  replaced_ = destination.file;
  Create();
}

SafeFile::SafeFile(const std::string& folder, std::string stem, Scratch)
    : path_(folder + "/" + stem), name_(std::move(stem)), scratch_(true) {
  folder_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) FailErrno(path_, errno);
  Create();
}

void SafeFile::Create() {
  // A constructor that throws runs no destructor: this one cleans up.
  struct Undo {
    SafeFile* file;
    ~Undo() {
      if (file != nullptr) file->Release();
    }
  } undo{this};

  const mode_t mode = existed_ ? (replaced_.st_mode & 0777) : 0666;
  // A file with no name until Commit leaves nothing behind even when the
  // process is killed; where the file system cannot make one, it is named
  // at once. A scratch file is read by its name, so it always has one.
  if (!scratch_) {
    fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      temporary_path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
  }
  if (fd_ < 0) CreateNamed(mode);
  if (existed_) {
    // The new file takes the old one's permissions, without its set-id bits,
    // and, for root, its owner, so that replacing a file changes its text
    // alone.
    if (fchmod(fd_, mode) != 0) FailErrno(path_, errno);
    if (geteuid() == 0 && (replaced_.st_uid != 0 || replaced_.st_gid != 0) &&
        fchown(fd_, replaced_.st_uid, replaced_.st_gid) != 0) {
      FailErrno(path_, errno);
    }
  }
  undo.file = nullptr;
}

void SafeFile::CreateNamed(mode_t mode) {
  const long name_max = NameMax(folder_);
  for (int attempt = 0; fd_ < 0; ++attempt) {
    temporary_name_ = TemporaryName(name_, name_max);
    fd_ = openat(folder_, temporary_name_.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
      const int error = errno;
      temporary_name_.clear();
      FailErrno(path_, error);
    }
  }
  slot_ = TakeSlot(folder_, temporary_name_);
  // The folder as found, whatever links led there.
  temporary_path_ =
      "/proc/self/fd/" + std::to_string(folder_) + "/" + temporary_name_;
  if (slot_ < 0) Fail(path_, Message("troppi file aperti insieme"));
}

void SafeFile::Name() {
  const long name_max = NameMax(folder_);
  const std::string open_file = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; temporary_name_.empty(); ++attempt) {
    // A planned name is named in a note already: it is that one or none.
    const std::string name =
        !planned_name_.empty() ? planned_name_ : TemporaryName(name_, name_max);
    if (linkat(AT_FDCWD, open_file.c_str(), folder_, name.c_str(),
               AT_SYMLINK_FOLLOW) == 0 ||
        // Without /proc, only a privileged runner may link the file itself.
        (errno == ENOENT &&
         linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)) {
      temporary_name_ = name;
    } else if (!planned_name_.empty() || errno != EEXIST || attempt == 100) {
      FailErrno(path_, errno);
    }
  }
  slot_ = TakeSlot(folder_, temporary_name_);
  temporary_path_ =
      "/proc/self/fd/" + std::to_string(folder_) + "/" + temporary_name_;
  close(std::exchange(fd_, -1));
  if (slot_ < 0) Fail(path_, Message("troppi file aperti insieme"));
}

SafeFile::~SafeFile() { Release(); }

void SafeFile::Release() {
  if (fd_ >= 0) close(std::exchange(fd_, -1));
  if ((!committed_ || holds_replaced_) && folder_ >= 0 &&
      !temporary_name_.empty()) {
    unlinkat(folder_, temporary_name_.c_str(), 0);
  }
  ReleaseSlot(std::exchange(slot_, -1));
  if (folder_ >= 0) close(std::exchange(folder_, -1));
}

void SafeFile::Write(std::string_view bytes) {
  if (fd_ < 0 || finished_) Fail(path_, Message("il file è già chiuso"));
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      FailErrno(path_, errno);
    }
    // A short write stops at a full disk or at the file size limit; the
    // write of the rest then fails with the reason, which the loop reports.
    if (written == 0) FailErrno(path_, ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void SafeFile::Finish() {
  if (fd_ < 0 || finished_) Fail(path_, Message("il file è già chiuso"));
  finished_ = true;
  if (fsync(fd_) != 0) FailErrno(path_, errno);
  if (fstat(fd_, &written_) != 0) FailErrno(path_, errno);
  // A file without a name lives only while it is open.
  if (!temporary_name_.empty() && close(std::exchange(fd_, -1)) != 0) {
    FailErrno(path_, errno);
  }
}

void SafeFile::Commit() {
  CommitUndoably();
  KeepCommit();
}

void SafeFile::CommitUndoably() {
  if (scratch_)
    Fail(path_, Message("è un file di lavoro, che non prende posto"));
  if (!finished_ || folder_ < 0 || committed_) {
    Fail(path_, Message("il file non è stato completato"));
  }
  if (temporary_name_.empty()) Name();
  const char* temporary = temporary_name_.c_str();
  const char* name = name_.c_str();
  // Only a regular file, or nothing, is ever replaced: a special file or a
  // link put there since the check stays. Another run's finished file is a
  // regular file, so runs on one path end with one of them complete.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // Swapping the names lets the replaced entry be looked at before it is
    // dropped, and put back when it was not a regular file.
    if (renameat2(folder_, temporary, folder_, name, RENAME_EXCHANGE) == 0) {
      struct stat old {};
      if (fstatat(folder_, temporary, &old, AT_SYMLINK_NOFOLLOW) == 0 &&
          !S_ISREG(old.st_mode)) {
        renameat2(folder_, temporary, folder_, name, RENAME_EXCHANGE);
        Fail(path_, Message("al suo posto è comparso altro: {}",
                            KindReason(old.st_mode)));
      }
      holds_replaced_ = true;
      Committed();
      return;
    }
    if (errno == ENOENT) {
      if (renameat2(folder_, temporary, folder_, name, RENAME_NOREPLACE) == 0) {
        Committed();
        return;
      }
      if (errno == EEXIST) continue;
    }
    if (errno != EINVAL && errno != ENOSYS) FailErrno(path_, errno);
    // A file system without atomic swaps: the same check, just before.
    struct stat now {};
    if (fstatat(folder_, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(now.st_mode)) {
      Fail(path_, Message("al suo posto è comparso altro: {}",
                          KindReason(now.st_mode)));
    }
    if (renameat(folder_, temporary, folder_, name) != 0) {
      FailErrno(path_, errno);
    }
    replaced_for_good_ = true;
    Committed();
    return;
  }
  Fail(path_, Message("altri lo stanno scrivendo nello stesso momento"));
}

void SafeFile::KeepCommit() {
  if (holds_replaced_) unlinkat(folder_, temporary_name_.c_str(), 0);
  holds_replaced_ = false;
}

bool SafeFile::UndoCommit() {
  if (!committed_) return true;
  const char* name = name_.c_str();
  if (holds_replaced_) {
    if (renameat2(folder_, temporary_name_.c_str(), folder_, name,
                  RENAME_EXCHANGE) != 0) {
      return false;
    }
    // The temporary name now holds the new file, which Release removes.
    committed_ = false;
    holds_replaced_ = false;
    SyncFolder();
    return true;
  }
  if (replaced_for_good_) return false;
  struct stat now {};
  if (fstatat(folder_, name, &now, AT_SYMLINK_NOFOLLOW) != 0 ||
      now.st_dev != written_.st_dev || now.st_ino != written_.st_ino ||
      unlinkat(folder_, name, 0) != 0) {
    return false;
  }
  committed_ = false;
  temporary_name_.clear();
  SyncFolder();
  return true;
}

const std::string& SafeFile::PlanName() {
  if (!temporary_name_.empty()) return temporary_name_;
  if (planned_name_.empty()) {
    planned_name_ = TemporaryName(name_, NameMax(folder_));
  }
  return planned_name_;
}

int SafeFile::OpenFolderOf(const std::string& path) {
  const Destination destination = Resolve(path);
  const int folder =
      openat(destination.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) FailErrno(path, errno);
  return folder;
}

namespace {

// The note of a pair commit to the file `name`: beside it, hidden, its name
// cut short as a temporary name's is.
std::string NoteName(const std::string& name, long name_max) {
  std::string note = TemporaryName(name, name_max);
  note.resize(note.size() - 6);
  return note + "coppia";
}

// Whether `temporary` is a name that TemporaryName could give for `name`.
bool IsTemporaryOf(const std::string& temporary, const std::string& name,
                   long name_max) {
  const std::string stem = NoteName(name, name_max);
  const size_t prefix = stem.size() - 6;
  if (temporary.size() != stem.size() ||
      temporary.compare(0, prefix, stem, 0, prefix) != 0) {
    return false;
  }
  return std::all_of(temporary.begin() + static_cast<long>(prefix),
                     temporary.end(), [](char c) {
                       return (c >= 'a' && c <= 'z') ||
                              (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                     });
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex.empty() ? "-" : hex;
}

std::optional<std::string> FromHex(const std::string& hex) {
  if (hex == "-") return std::string();
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (char c : {hex[i], hex[i + 1]}) {
      const char* digit = std::strchr("0123456789abcdef", c);
      if (c == '\0' || digit == nullptr) return std::nullopt;
      value = value * 16 + static_cast<int>(digit - "0123456789abcdef");
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

// The folder an O_PATH descriptor stands for, as an absolute path.
std::string FolderPathOf(int folder, const std::string& path) {
  std::string target(PATH_MAX, '\0');
  const std::string link = "/proc/self/fd/" + std::to_string(folder);
  const ssize_t length =
      readlink(link.c_str(), target.data(), target.size() - 1);
  if (length <= 0 || target[0] != '/') FailErrno(path, errno ? errno : EIO);
  target.resize(static_cast<size_t>(length));
  return target;
}

bool IsInode(int folder, const std::string& name, dev_t dev, ino_t ino) {
  struct stat now {};
  return fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         now.st_dev == dev && now.st_ino == ino;
}

// Removes `name` when it is a regular file.
void RemoveOwn(int folder, const std::string& name) {
  struct stat now {};
  if (fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(now.st_mode)) {
    unlinkat(folder, name.c_str(), 0);
  }
}

void SyncFolderFd(int folder) {
  const int opened = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (opened >= 0) {
    fsync(opened);
    close(opened);
  }
}

// A pair commit's note as written: one file's names and the inode it is
// put in place with, per line; the cards' line first, with their folder.
struct PairNote {
  std::string last_name, last_temporary;
  dev_t last_dev = 0;
  ino_t last_ino = 0;
  bool has_cards = false;
  std::string cards_folder, cards_name, cards_temporary;
  dev_t cards_dev = 0;
  ino_t cards_ino = 0;
};

constexpr size_t kMaxNoteBytes = 64 * 1024;

std::optional<PairNote> ReadNote(const std::string& text) {
  std::istringstream in(text);
  std::string magic;
  PairNote note;
  std::string cards, folder, name, temporary, last_name, last_temporary;
  unsigned long long dev = 0, ino = 0, last_dev = 0, last_ino = 0;
  if (!(in >> magic >> cards) || magic != "cartelle-coppia")
    return std::nullopt;
  if (cards == "cartelle") {
    if (!(in >> folder >> name >> temporary >> dev >> ino)) return std::nullopt;
  } else if (cards != "-") {
    return std::nullopt;
  }
  if (!(in >> last_name >> last_temporary >> last_dev >> last_ino)) {
    return std::nullopt;
  }
  const auto decoded = {FromHex(folder.empty() ? "-" : folder),
                        FromHex(name.empty() ? "-" : name),
                        FromHex(temporary.empty() ? "-" : temporary),
                        FromHex(last_name), FromHex(last_temporary)};
  for (const auto& part : decoded) {
    if (!part) return std::nullopt;
  }
  auto it = decoded.begin();
  note.has_cards = cards == "cartelle";
  note.cards_folder = **it++;
  note.cards_name = **it++;
  note.cards_temporary = **it++;
  note.last_name = **it++;
  note.last_temporary = **it++;
  note.cards_dev = static_cast<dev_t>(dev);
  note.cards_ino = static_cast<ino_t>(ino);
  note.last_dev = static_cast<dev_t>(last_dev);
  note.last_ino = static_cast<ino_t>(last_ino);
  return note;
}

// Ends the commit that the note beside `name` in `folder` tells of.
void FinishPairIn(int folder, const std::string& name,
                  const std::string& path) {
  const long name_max = NameMax(folder);
  const std::string note_name = NoteName(name, name_max);
  Fd note_fd(openat(folder, note_name.c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (note_fd.get() < 0) return;
  struct stat info {};
  // Only the runner's own note is followed: one planted by another user
  // could name any file of the runner's.
  if (fstat(note_fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != geteuid() ||
      static_cast<size_t>(info.st_size) > kMaxNoteBytes) {
    return;
  }
  std::string text(static_cast<size_t>(info.st_size), '\0');
  const ssize_t got = read(note_fd.get(), text.data(), text.size());
  note_fd.Reset();
  const std::optional<PairNote> note =
      got == static_cast<ssize_t>(text.size()) ? ReadNote(text) : std::nullopt;
  // A note cut short was being written when its run was killed, before any
  // file had taken a name.
  if (note && note->last_name == name &&
      IsTemporaryOf(note->last_temporary, name, name_max)) {
    const bool moved = IsInode(folder, name, note->last_dev, note->last_ino);
    Fd cards_folder;
    if (note->has_cards) {
      cards_folder.Reset(OpenFolder(note->cards_folder, false));
    }
    const int cards = cards_folder.get();
    const bool cards_named =
        cards >= 0 && !note->cards_name.empty() &&
        note->cards_name.find('/') == std::string::npos &&
        IsTemporaryOf(note->cards_temporary, note->cards_name, NameMax(cards));
    if (!moved && cards_named &&
        IsInode(cards, note->cards_name, note->cards_dev, note->cards_ino)) {
      // The cards went first and their register never followed: the old
      // cards come back, or the new ones go where there were none.
      if (renameat2(cards, note->cards_temporary.c_str(), cards,
                    note->cards_name.c_str(), RENAME_EXCHANGE) != 0) {
        unlinkat(cards, note->cards_name.c_str(), 0);
      }
    }
    if (cards_named) {
      RemoveOwn(cards, note->cards_temporary);
      SyncFolderFd(cards);
    }
    RemoveOwn(folder, note->last_temporary);
  }
  if (unlinkat(folder, note_name.c_str(), 0) != 0 && errno != ENOENT) {
    FailErrno(path, errno);
  }
  SyncFolderFd(folder);
}

}  // namespace

void SafeFile::FinishPairOf(const std::string& last_path) {
  const Destination destination = Resolve(last_path);
  FinishPairIn(destination.folder.get(), destination.name, last_path);
}

SafeFile::PairCommit::PairCommit(SafeFile* cards, SafeFile& last)
    : cards_(cards), last_(last) {
  FinishPairIn(last_.folder_, last_.name_, last_.path_);
  if (!last_.finished_ || (cards_ != nullptr && !cards_->finished_)) {
    Fail(last_.path_, Message("il file non è stato completato"));
  }
  std::string text = "cartelle-coppia\n";
  if (cards_ != nullptr) {
    text += "cartelle " + Hex(FolderPathOf(cards_->folder_, cards_->path_)) +
            " " + Hex(cards_->name_) + " " + Hex(cards_->PlanName()) + " " +
            std::to_string(cards_->written_.st_dev) + " " +
            std::to_string(cards_->written_.st_ino) + "\n";
  } else {
    text += "-\n";
  }
  text += Hex(last_.name_) + " " + Hex(last_.PlanName()) + " " +
          std::to_string(last_.written_.st_dev) + " " +
          std::to_string(last_.written_.st_ino) + "\n";
  note_ = NoteName(last_.name_, NameMax(last_.folder_));
  {
    // Written whole, on disk, before any file takes a name.
    const int folder = last_.folder_;
    Fd note(openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    const bool unnamed = note.get() >= 0;
    if (!unnamed) {
      note.Reset(openat(folder, note_.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0600));
    }
    if (note.get() < 0) FailErrno(last_.path_, errno);
    if (write(note.get(), text.data(), text.size()) !=
            static_cast<ssize_t>(text.size()) ||
        fsync(note.get()) != 0) {
      const int error = errno != 0 ? errno : ENOSPC;
      if (!unnamed) unlinkat(folder, note_.c_str(), 0);
      FailErrno(last_.path_, error);
    }
    if (unnamed) {
      const std::string open_file =
          "/proc/self/fd/" + std::to_string(note.get());
      if (linkat(AT_FDCWD, open_file.c_str(), folder, note_.c_str(),
                 AT_SYMLINK_FOLLOW) != 0 &&
          !(errno == ENOENT && linkat(note.get(), "", folder, note_.c_str(),
                                      AT_EMPTY_PATH) == 0)) {
        FailErrno(last_.path_, errno);
      }
    }
    SyncFolderFd(folder);
  }
  // A constructor that throws runs no destructor: this puts the old pair
  // back when a file cannot take its place.
  struct Undo {
    PairCommit* commit;
    ~Undo() {
      if (commit != nullptr) commit->PutBack();
    }
  } undo{this};
  // Both named first and put on disk only after both moved, so that the
  // two renames follow each other at once: the moment that the note is for
  // lasts a system call.
  for (SafeFile* file : {cards_, &last_}) {
    if (file != nullptr && file->temporary_name_.empty()) file->Name();
    if (file != nullptr) file->sync_deferred_ = true;
  }
  if (cards_ != nullptr) cards_->CommitUndoably();
  last_.CommitUndoably();
  for (SafeFile* file : {cards_, &last_}) {
    if (file == nullptr) continue;
    file->sync_deferred_ = false;
    file->SyncFolder();
  }
  undo.commit = nullptr;
}

SafeFile::PairCommit::~PairCommit() { PutBack(); }

void SafeFile::PairCommit::PutBack() {
  if (kept_) return;
  bool back = last_.UndoCommit();
  if (cards_ != nullptr) back = cards_->UndoCommit() && back;
  // A pair that could not be put back keeps its note, for the next run.
  if (back) {
    unlinkat(last_.folder_, note_.c_str(), 0);
    SyncFolderFd(last_.folder_);
  }
  kept_ = true;
}

void SafeFile::PairCommit::Keep() {
  if (cards_ != nullptr) cards_->KeepCommit();
  last_.KeepCommit();
  unlinkat(last_.folder_, note_.c_str(), 0);
  SyncFolderFd(last_.folder_);
  kept_ = true;
}

int SafeFile::OpenFolder() const {
  const int folder = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) FailErrno(path_, errno);
  return folder;
}

SafeFile::FolderLock::FolderLock(int folder, const std::string& path,
                                 const std::function<void()>& on_wait)
    : fd_(folder) {
  if (on_wait && flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    on_wait();
  }
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      Fail(path, Message("la cartella non si può riservare ({}), e un'altra "
                         "preparazione potrebbe scriverci nello stesso momento",
                         SystemReason(errno)));
    }
  }
}

SafeFile::FolderLock::~FolderLock() { flock(fd_, LOCK_UN); }

void SafeFile::Committed() {
  committed_ = true;
  if (!sync_deferred_) SyncFolder();
}

void SafeFile::SyncFolder() {
  // The rename reaches the disk only with its folder. The file is in place
  // by now whatever this gives, so a folder that cannot be synced changes
  // nothing that could still be reported.
  const int folder = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

void SafeFile::RemoveTemporaryFiles() {
  for (Slot& slot : slots) {
    const int folder = slot.folder.load();
    if (folder >= 0) unlinkat(folder, slot.name, 0);
  }
}

}  // namespace cartelle
