#include "devices/printer_wait.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
