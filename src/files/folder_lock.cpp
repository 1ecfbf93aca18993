#include "files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <variant>

#include "files/file_layer.h"

namespace tally {

namespace {

constexpr int LockAttempts = 3;
// A folder lock may be held for a moment by a copy that then finds it may not claim the
// folder, or by one that has not yet locked the lock file that names it.
constexpr int FolderLockAttempts = 20;
constexpr std::chrono::milliseconds FolderLockPause{10};

// The whole file, for writing.
struct flock wholeFileLock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return lock;
}

// The process that holds a lock on the file, if any does.
std::optional<pid_t> lockHolder(int fd) {
  struct flock probe = wholeFileLock();
  if (::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) {
    return std::nullopt;
  }
  return probe.l_pid;
}

bool plainFileOfItsOwn(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

FolderClaim outcome(FolderClaim::Outcome what, int error = 0) {
  FolderClaim claim;
  claim.outcome = what;
  claim.error = error;
  return claim;
}

FolderClaim inUse(pid_t holder) {
  FolderClaim claim = outcome(FolderClaim::Outcome::InUse);
  claim.holder = holder;
  return claim;
}

// The process that holds the lock file, looked at without creating or changing it.
std::optional<pid_t> lockFileHolder(const std::filesystem::path& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    return std::nullopt;
  }
  return lockHolder(fd.get());
}

// A lock file that cannot be opened for writing in a folder that cannot be written: still,
// another copy may hold it.
FolderClaim claimWithoutWriting(const std::filesystem::path& path) {
  if (const auto holder = lockFileHolder(path)) {
    return inUse(*holder);
  }
  return outcome(FolderClaim::Outcome::NotWritable);
}

bool cannotWrite(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// A new, empty lock file beside `path`, readable by all, open for writing, named in `name`;
// the errno when it cannot be made.
std::variant<UniqueFd, int> newLockFileBeside(const std::filesystem::path& path,
                                              std::string& name) {
  name = path.string() + std::string(TemporaryMark) + std::string(TemporaryTagLength, 'X');
  UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.valid()) {
    return errno;
  }
  if (::fchmod(fd.get(), 0644) != 0) {
    const int error = errno;
    ::unlink(name.c_str());
    return error;
  }
  return fd;
}

struct Replacement {
  UniqueFd lockFile;
  int makeError = 0;    // the new file could not be made: the folder cannot be written
  int renameError = 0;  // it could not take the old one's place
};

// Puts a new lock file in the place of one that cannot be opened, in one rename, and gives it
// open. Only a copy that holds the folder lock may do so: no other copy gets this far, so no
// two replace it at once.
Replacement replaceLockFile(const std::filesystem::path& path) {
  std::string name;
  auto made = newLockFileBeside(path, name);
  if (const int* error = std::get_if<int>(&made)) {
    return {UniqueFd{}, *error, 0};
  }
  if (::rename(name.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(name.c_str());
    return {UniqueFd{}, 0, error};
  }
  return {std::move(std::get<UniqueFd>(made))};
}

// The errno of making a file in the folder of `path` (tried, and taken away again); 0 when
// it can be written.
int folderWriteError(const std::filesystem::path& path) {
  std::string name;
  const auto made = newLockFileBeside(path, name);
  if (const int* error = std::get_if<int>(&made)) {
    return *error;
  }
  ::unlink(name.c_str());
  return 0;
}

FolderClaim unopenable(int openError) {
  return outcome(FolderClaim::Outcome::Unopenable, openError);
}

enum class FolderLockState { Taken, Busy, Unsupported, Unopenable };

struct FolderLockAttempt {
  FolderLockState state = FolderLockState::Unsupported;
  UniqueFd folder;
  int openError = 0;  // with Unopenable
};

// Locks the folder itself. A file system without such locks (as some network ones) leaves
// the lock file alone to claim it.
FolderLockAttempt lockFolderItself(const std::filesystem::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) {
    return {FolderLockState::Unopenable, {}, errno};
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
    return {FolderLockState::Taken, std::move(fd)};
  }
  if (errno == EWOULDBLOCK) {
    return {FolderLockState::Busy, {}};
  }
  return {};
}

// Locks the folder, or says who holds it.
std::variant<FolderLockAttempt, FolderClaim> lockFolder(const std::filesystem::path& folder,
                                                        const std::filesystem::path& lockFile) {
  for (int attempt = 1;; ++attempt) {
    FolderLockAttempt taken = lockFolderItself(folder);
    if (taken.state != FolderLockState::Busy) {
      return taken;
    }
    if (const auto holder = lockFileHolder(lockFile)) {
      return inUse(*holder);
    }
    if (attempt == FolderLockAttempts) {
      return inUse(0);
    }
    std::this_thread::sleep_for(FolderLockPause);
  }
}

}  // namespace

FolderClaim claimFolder(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / FolderLockFileName;
  auto folderLock = lockFolder(folder, path);
  if (auto* refused = std::get_if<FolderClaim>(&folderLock)) {
    return std::move(*refused);
  }
  FolderLockAttempt& folderAttempt = std::get<FolderLockAttempt>(folderLock);
  // A folder that can be written but not read (mode 0733 or 1733 of another user) cannot be
  // locked: no descriptor of it that a lock takes can be had, and the lock file alone would
  // let a second copy in once it is removed. Only a folder that cannot be written either,
  // where no copy could save, is worked in without the claim. A folder that fails to open
  // for another reason (a failing disk) is left to the lock file, as before.
  const bool deniedReading =
      folderAttempt.state == FolderLockState::Unopenable &&
      (folderAttempt.openError == EACCES || folderAttempt.openError == EPERM);
  if (deniedReading && folderWriteError(path) == 0) {
    return outcome(FolderClaim::Outcome::FolderUnreadable, folderAttempt.openError);
  }
  UniqueFd folderFd = std::move(folderAttempt.folder);
  // Readable by all, so that a copy run by another user can still see that the folder is
  // taken. The file holds nothing.
  UniqueFd lockFile(
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  if (!lockFile.valid()) {
    const int error = errno;
    if (!cannotWrite(error)) {
      return outcome(FolderClaim::Outcome::Failed, error);
    }
    // A lock file that cannot be opened (one left by a run as root, one set to mode 000) must
    // not let a second copy in: in a folder that can be written it is replaced, or the copy
    // is refused. Only a folder that cannot be written is worked in without the claim.
    int writeError = error == EROFS ? error : 0;
    if (writeError == 0 && folderFd.valid()) {
      Replacement replaced = replaceLockFile(path);
      lockFile = std::move(replaced.lockFile);
      writeError = replaced.makeError;
      if (replaced.renameError != 0) {
        return unopenable(error);
      }
    } else if (writeError == 0) {
      writeError = folderWriteError(path);
      if (writeError == 0) {
        // Without the folder lock two copies could each put a new one in its place.
        return unopenable(error);
      }
    }
    if (writeError != 0 && !cannotWrite(writeError)) {
      return outcome(FolderClaim::Outcome::Failed, writeError);
    }
    if (writeError != 0) {
      // A copy that may not claim the folder must not keep one that may from claiming it.
      static_cast<void>(folderFd.reset());
      return claimWithoutWriting(path);
    }
  }
  if (!plainFileOfItsOwn(lockFile.get())) {
    return outcome(FolderClaim::Outcome::NotAFile);
  }
  for (int attempt = 0; attempt < LockAttempts; ++attempt) {
    struct flock claimLock = wholeFileLock();
    if (::fcntl(lockFile.get(), F_SETLK, &claimLock) == 0) {
      FolderClaim claim = outcome(FolderClaim::Outcome::Claimed);
      claim.lock = FolderLock(std::move(folderFd), std::move(lockFile));
      return claim;
    }
    if (errno != EACCES && errno != EAGAIN) {
      return outcome(FolderClaim::Outcome::Failed, errno);
    }
    if (const auto holder = lockHolder(lockFile.get())) {
      return inUse(*holder);
    }
    // The holder ended between the two calls: try again.
  }
  return outcome(FolderClaim::Outcome::InUse);
}

std::optional<pid_t> folderHolder(const std::filesystem::path& folder) {
  return lockFileHolder(folder / FolderLockFileName);
}

std::string anotherCopyWorking(pid_t holder) {
  if (holder > 0) {
    return "another copy of tallymate (process " + std::to_string(holder) +
           ") is working in this folder";
  }
  return "another copy of tallymate is working in this folder";
}

std::string claimRefusal(const FolderClaim& claim) {
  const std::string lockFile(FolderLockFileName);
  switch (claim.outcome) {
    case FolderClaim::Outcome::Claimed:
    case FolderClaim::Outcome::NotWritable:
      return {};
    case FolderClaim::Outcome::InUse:
      return "tallymate: " + anotherCopyWorking(claim.holder) + "\n";
    case FolderClaim::Outcome::NotAFile:
      return "tallymate: " + lockFile +
             " is not a plain file of its own; remove it to claim this folder\n";
    case FolderClaim::Outcome::Unopenable:
      return "tallymate: " + lockFile + " in this folder cannot be opened (" +
             std::strerror(claim.error) +
             ") and cannot be replaced; remove it (its owner or root can) to claim this folder\n";
    case FolderClaim::Outcome::FolderUnreadable:
      return std::string("tallymate: this folder cannot be opened for reading (") +
             std::strerror(claim.error) +
             "), so it cannot be claimed against a second copy; work in a folder you may read\n";
    case FolderClaim::Outcome::Failed:
      break;
  }
  if (claim.error == ELOOP) {
    return "tallymate: " + lockFile + " is a symbolic link; remove it to claim this folder\n";
  }
  return "tallymate: cannot lock " + lockFile + ": " + std::strerror(claim.error) + "\n";
}

}  // namespace tally
