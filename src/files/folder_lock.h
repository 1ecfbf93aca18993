// The claim of one copy of the program on its working folder: an advisory lock on a lock
// file there, which the kernel releases when the process ends in any way, SIGKILL included.
// The lock file itself may stay behind; only the lock is the claim.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tally {

inline constexpr std::string_view FolderLockFileName = "tallymate.lock";

// Holds the lock while it lives (the descriptor of the lock file, closed on destruction).
class FolderLock {
 public:
  FolderLock() = default;
  explicit FolderLock(int fd) : fd_(fd) {}
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  bool held() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

struct FolderClaim {
  enum class Outcome {
    Claimed,
    // The folder, or a lock file of another user, cannot be written: no copy can save there,
    // so nothing can be overwritten, and the program may run without the claim.
    NotWritable,
    // Another process holds the lock: `holder` is its process id (0 when the kernel does not
    // tell it, as for a process of another PID namespace).
    InUse,
    // The lock file is not a plain file of its own: a FIFO, a folder, a device, or a file
    // with other names (a lock is released when any descriptor of its file is closed).
    NotAFile,
    // The lock file cannot be opened or locked: `error` is the errno (ELOOP for a link).
    Failed,
  };
  Outcome outcome = Outcome::Failed;
  FolderLock lock;
  pid_t holder = 0;
  int error = 0;
};

// Takes the claim on `folder` without waiting: creates the lock file when it is missing
// (never following a link, never blocking on a FIFO) and locks it.
FolderClaim claimFolder(const std::filesystem::path& folder);

// The line that says why the program cannot start in the folder, ended by a line end; empty
// when it may start.
std::string claimRefusal(const FolderClaim& claim);

}  // namespace tally
