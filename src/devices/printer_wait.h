// The waits of the printer sinks, each with a bound: a printer that stops taking output or a
// printer command that never ends costs the job, never the program.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace tally {

// How long a write may go without any byte taken before the job is given up.
inline constexpr std::chrono::milliseconds PrinterStallLimit{5000};
// How long a printer command may take to end once its job is whole.
inline constexpr std::chrono::milliseconds CommandExitLimit{5000};
// How long a printer command asked to end (SIGTERM) has before it is killed.
inline constexpr std::chrono::milliseconds CommandTerminateGrace{1000};

struct PrinterWaits {
  std::chrono::milliseconds stallLimit = PrinterStallLimit;
  std::chrono::milliseconds exitLimit = CommandExitLimit;
  // Asked again and again during every wait: true once the program has been asked to end, so
  // that no wait on the printer holds it up.
  std::function<bool()> endRequested = [] { return false; };
};

enum class WriteOutcome {
  Written,
  Failed,   // the descriptor refused the bytes (a reader that went away, a full disk)
  Stalled,  // nothing was taken for the stall limit
  Ended,    // the program was asked to end while waiting
};

// Writes every byte to `fd`, which should be non-blocking, waiting for room at most the stall
// limit at a time. A reader that went away fails the write with no SIGPIPE.
WriteOutcome writeWithinLimits(int fd, std::string_view bytes, const PrinterWaits& waits);

// Waits at most `limit` for the child `pid` to end and reaps it; its wait status, or nothing
// when it is still running (or the program was asked to end).
std::optional<int> reapWithin(pid_t pid, std::chrono::milliseconds limit,
                              const PrinterWaits& waits);

// Waits at most `limit` for the child `pid` to end, leaving it unreaped, so that its process
// id, and the id of the group it leads, cannot go to another process meanwhile. True once it
// has ended; false while it still runs (or the program was asked to end).
bool endedWithin(pid_t pid, std::chrono::milliseconds limit, const PrinterWaits& waits);

// Ends what is left of the process group that the child `pid` led, once `pid` itself has
// ended (and is not yet reaped): what it started in the background, such as `sleep 600 &`,
// gets SIGTERM, then SIGKILL after the grace. Then reaps `pid`: its wait status, or nothing
// when it was no child of this program to reap.
std::optional<int> endGroupAndReap(pid_t pid);

// Ends the child `pid` that leads its own process group, with the whole group: SIGTERM, then
// SIGKILL after the grace; reaps it.
void terminateAndReap(pid_t pid);

}  // namespace tally
