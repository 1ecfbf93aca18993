#include "files/folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tally {

namespace {

constexpr int LockAttempts = 3;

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

// A lock file that cannot be opened for writing: still, another copy may hold it.
FolderClaim claimWithoutWriting(const std::filesystem::path& path) {
  FolderClaim claim = outcome(FolderClaim::Outcome::NotWritable);
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    return claim;
  }
  if (const auto holder = lockHolder(fd.get())) {
    claim.outcome = FolderClaim::Outcome::InUse;
    claim.holder = *holder;
  }
  return claim;
}

}  // namespace

FolderClaim claimFolder(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / FolderLockFileName;
  // Readable by all, so that a copy run by another user can still see that the folder is
  // taken. The file holds nothing.
  FolderLock lock(
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  if (!lock.held()) {
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS) {
      return claimWithoutWriting(path);
    }
    return outcome(FolderClaim::Outcome::Failed, error);
  }
  if (!plainFileOfItsOwn(lock.descriptor())) {
    return outcome(FolderClaim::Outcome::NotAFile);
  }
  for (int attempt = 0; attempt < LockAttempts; ++attempt) {
    struct flock claimLock = wholeFileLock();
    if (::fcntl(lock.descriptor(), F_SETLK, &claimLock) == 0) {
      FolderClaim claim = outcome(FolderClaim::Outcome::Claimed);
      claim.lock = std::move(lock);
      return claim;
    }
    if (errno != EACCES && errno != EAGAIN) {
      return outcome(FolderClaim::Outcome::Failed, errno);
    }
    if (const auto holder = lockHolder(lock.descriptor())) {
      FolderClaim claim = outcome(FolderClaim::Outcome::InUse);
      claim.holder = *holder;
      return claim;
    }
    // The holder ended between the two calls: try again.
  }
  return outcome(FolderClaim::Outcome::InUse);
}

std::string claimRefusal(const FolderClaim& claim) {
  const std::string lockFile(FolderLockFileName);
  switch (claim.outcome) {
    case FolderClaim::Outcome::Claimed:
    case FolderClaim::Outcome::NotWritable:
      return {};
    case FolderClaim::Outcome::InUse:
      if (claim.holder > 0) {
        return "tallymate: another copy of tallymate (process " + std::to_string(claim.holder) +
               ") is working in this folder\n";
      }
      return "tallymate: another copy of tallymate is working in this folder\n";
    case FolderClaim::Outcome::NotAFile:
      return "tallymate: " + lockFile +
             " is not a plain file of its own; remove it to claim this folder\n";
    case FolderClaim::Outcome::Failed:
      break;
  }
  if (claim.error == ELOOP) {
    return "tallymate: " + lockFile + " is a symbolic link; remove it to claim this folder\n";
  }
  return "tallymate: cannot lock " + lockFile + ": " + std::strerror(claim.error) + "\n";
}

}  // namespace tally
