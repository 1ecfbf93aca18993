#include "devices/printer_wait.h"

#include <dirent.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/write_all.h"

namespace tally {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest a wait sleeps before it looks again whether the program was asked to end: the
// signal that asks it interrupts the sleep, but may come just before it.
constexpr milliseconds LookAgainAfter{100};
// How often a child that is still running is asked after.
constexpr milliseconds ReapInterval{10};
// How long a child killed with SIGKILL may take to be reaped.
constexpr milliseconds KilledReapLimit{1000};

int millisecondsLeft(SteadyClock::time_point deadline, milliseconds step) {
  const auto left = std::chrono::ceil<milliseconds>(deadline - SteadyClock::now());
  return static_cast<int>(std::clamp(left, milliseconds{0}, step).count());
}

// Blocks SIGPIPE while it lives; a SIGPIPE raised meanwhile by this program's own writes is
// taken back before the mask is restored, so a reader that went away only fails the write.
class PipeSignalBlocked {
 public:
  PipeSignalBlocked() {
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previousMask_);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  PipeSignalBlocked(const PipeSignalBlocked&) = delete;
  PipeSignalBlocked& operator=(const PipeSignalBlocked&) = delete;
  ~PipeSignalBlocked() {
    if (!alreadyPending_) {
      const timespec noWait{};
      while (sigtimedwait(&pipeSignal_, nullptr, &noWait) > 0) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  }

 private:
  sigset_t pipeSignal_;
  sigset_t previousMask_;
  bool alreadyPending_ = false;
};

// True once the child has ended (or is no child of this program), without reaping it.
bool hasEnded(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    return errno != EINTR;
  }
  return info.si_pid == pid;
}

// Whether a process other than the ended leader `pid`, and not a zombie, is still in the
// group `pid` led. Read from /proc; where it cannot be read, the group is taken as not empty,
// so that it gets the signals all the same.
bool groupHasOthers(pid_t pid) {
  DIR* const processes = ::opendir("/proc");
  if (processes == nullptr) {
    return true;
  }
  bool found = false;
  while (const dirent* entry = ::readdir(processes)) {
    char* end = nullptr;
    const long other = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || other == pid) {
      continue;
    }
    // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses, so the
    // fields are taken after its last ')'.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", other);
    std::FILE* const stat = std::fopen(path, "re");
    if (stat == nullptr) {
      continue;  // it ended meanwhile
    }
    char line[1024];
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    const char* const nameEnd = read ? std::strrchr(line, ')') : nullptr;
    char state = 0;
    long parent = 0;
    long group = 0;
    if (nameEnd != nullptr &&
        std::sscanf(nameEnd + 1, " %c %ld %ld", &state, &parent, &group) == 3 && group == pid &&
        state != 'Z' && state != 'X') {
      found = true;
      break;
    }
  }
  ::closedir(processes);
  return found;
}

// Waits at most `limit` until the group `pid` led holds no other live process.
bool groupEmptiedWithin(pid_t pid, milliseconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  for (;;) {
    if (!groupHasOthers(pid)) {
      return true;
    }
    if (SteadyClock::now() >= deadline) {
      return false;
    }
    ::poll(nullptr, 0, millisecondsLeft(deadline, ReapInterval));
  }
}

}  // namespace

WriteOutcome writeWithinLimits(int fd, std::string_view bytes, const PrinterWaits& waits) {
  const PipeSignalBlocked blocked;
  if (waits.endRequested()) {
    return WriteOutcome::Ended;
  }
  WriteOutcome stop = WriteOutcome::Failed;
  auto lastProgress = SteadyClock::now();
  std::size_t leftAtLastProgress = bytes.size();
  const auto waitForRoom = [&](std::size_t bytesLeft) {
    if (bytesLeft < leftAtLastProgress) {
      leftAtLastProgress = bytesLeft;
      lastProgress = SteadyClock::now();
    }
    if (waits.endRequested()) {
      stop = WriteOutcome::Ended;
      return false;
    }
    const auto deadline = lastProgress + waits.stallLimit;
    if (SteadyClock::now() >= deadline) {
      stop = WriteOutcome::Stalled;
      return false;
    }
    pollfd room{fd, POLLOUT, 0};
    // Interrupted, timed out or ready: the write is tried again, and then this wait.
    ::poll(&room, 1, millisecondsLeft(deadline, LookAgainAfter));
    return true;
  };
  return writeAll(fd, bytes, waitForRoom) ? WriteOutcome::Written : stop;
}

std::optional<int> reapWithin(pid_t pid, milliseconds limit, const PrinterWaits& waits) {
  const auto deadline = SteadyClock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    if (reaped == pid) {
      return status;
    }
    if (reaped < 0 && errno != EINTR) {
      return std::nullopt;  // not a child of this program (any more)
    }
    if (SteadyClock::now() >= deadline || waits.endRequested()) {
      return std::nullopt;
    }
    ::poll(nullptr, 0, millisecondsLeft(deadline, ReapInterval));
  }
}

bool endedWithin(pid_t pid, milliseconds limit, const PrinterWaits& waits) {
  const auto deadline = SteadyClock::now() + limit;
  for (;;) {
    if (hasEnded(pid)) {
      return true;
    }
    if (SteadyClock::now() >= deadline || waits.endRequested()) {
      return false;
    }
    ::poll(nullptr, 0, millisecondsLeft(deadline, ReapInterval));
  }
}

std::optional<int> endGroupAndReap(pid_t pid) {
  if (groupHasOthers(pid)) {
    ::kill(-pid, SIGTERM);
    ::kill(-pid, SIGCONT);
    if (!groupEmptiedWithin(pid, CommandTerminateGrace)) {
      ::kill(-pid, SIGKILL);
      static_cast<void>(groupEmptiedWithin(pid, KilledReapLimit));
    }
  }
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid) {
      return status;
    }
    if (errno != EINTR) {
      return std::nullopt;
    }
  }
}

void terminateAndReap(pid_t pid) {
  // The command's whole group, so that what its shell started ends with it; a stopped
  // command is continued so that it sees the SIGTERM.
  ::kill(-pid, SIGTERM);
  ::kill(-pid, SIGCONT);
  // The leader is not reaped before the SIGKILL: until then its group cannot be another's.
  const auto deadline = SteadyClock::now() + CommandTerminateGrace;
  while (!hasEnded(pid) && SteadyClock::now() < deadline) {
    ::poll(nullptr, 0, millisecondsLeft(deadline, ReapInterval));
  }
  ::kill(-pid, SIGKILL);
  reapWithin(pid, KilledReapLimit, PrinterWaits{});
}

}  // namespace tally
