// The claim of one copy of the program on its working folder: an advisory lock on the folder
// itself, which no removal or renaming of a file in it can undo, and one on a lock file there,
// which names the holding process to a second copy and claims the folder alone where its file
// system cannot lock folders. The kernel releases both when the process ends in any way,
// SIGKILL included; the lock file itself may stay behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/unique_fd.h"

namespace tally {

inline constexpr std::string_view FolderLockFileName = "tallymate.lock";

// Holds the locks while it lives (the descriptors of the folder and of the lock file, closed
// on destruction, and never inherited by a command the program runs). It moves, and cannot be
// copied: a copy closed would release the lock of both.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(UniqueFd folder, UniqueFd lockFile)
      : folder_(std::move(folder)), lockFile_(std::move(lockFile)) {}

  bool held() const { return lockFile_.valid(); }
  // False where the folder's file system cannot lock a folder: the lock file alone claims it.
  bool holdsFolder() const { return folder_.valid(); }

 private:
  UniqueFd folder_;
  UniqueFd lockFile_;
};

struct FolderClaim {
  enum class Outcome {
    Claimed,
    // The folder cannot be written (nor the lock file, where there is one): no copy can save
    // there, so nothing can be overwritten, and the program may run without the claim.
    NotWritable,
    // Another process holds the folder or the lock file: `holder` is its process id (0 when
    // it cannot be told: the lock file was removed or replaced, or the holder is a process of
    // another PID namespace).
    InUse,
    // The lock file is not a plain file of its own: a FIFO, a folder, a device, or a file
    // with other names (a lock is released when any descriptor of its file is closed).
    NotAFile,
    // The lock file cannot be opened (`error` says why), and it cannot be replaced: a folder
    // whose sticky bit keeps other users' files, a file made immutable, or a file system where
    // the folder itself cannot be locked, so that two copies could each replace it.
    Unopenable,
    // The folder can be written but not opened for reading (`error` says why), so it cannot
    // be locked: with the lock file alone, removing it would let a second copy in.
    FolderUnreadable,
    // The lock file cannot be opened or locked: `error` is the errno (ELOOP for a link).
    Failed,
  };
  Outcome outcome = Outcome::Failed;
  FolderLock lock;
  pid_t holder = 0;
  int error = 0;
};

// Takes the claim on `folder` without waiting: locks the folder (refused where it can be
// written but not read, since it cannot be locked there), then creates the lock file
// when it is missing (never following a link, never blocking on a FIFO) and locks it. A lock
// file that cannot be opened is replaced by a new one (made beside it as a temporary of its
// name and renamed over it) by the copy that holds the folder lock. A folder that another
// copy holds is left as it is found.
FolderClaim claimFolder(const std::filesystem::path& folder);

// The line that says why the program cannot start in the folder, ended by a line end; empty
// when it may start.
std::string claimRefusal(const FolderClaim& claim);

// Whether another process holds the claim on `folder`, looked at without taking it or
// creating anything: the holder's process id (0 when it cannot be told), or nothing.
std::optional<pid_t> folderHolder(const std::filesystem::path& folder);

// "another copy of tallymate (process N) is working in this folder", without the process
// part for a holder of 0.
std::string anotherCopyWorking(pid_t holder);

}  // namespace tally
