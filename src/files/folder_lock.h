// The claim of one copy of the program on its working folder: an advisory lock on a lock
// file there, which the kernel releases when the process ends in any way, SIGKILL included.
// The lock file itself may stay behind; only the lock is the claim.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/unique_fd.h"

namespace tally {

inline constexpr std::string_view FolderLockFileName = "tallymate.lock";

// Holds the lock while it lives (the descriptor of the lock file, closed on destruction). It
// moves, and cannot be copied: a copy closed would release the lock of both.
class FolderLock {
 public:
  FolderLock() = default;
  explicit FolderLock(int fd) : fd_(fd) {}

  bool held() const { return fd_.valid(); }
  int descriptor() const { return fd_.get(); }

 private:
  UniqueFd fd_;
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
