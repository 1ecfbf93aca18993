#include "console/terminal_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/unique_fd.h"
#include "base/write_all.h"

namespace tally {

struct SignalShared {
  int inputFd = -1;
  // The screen: a description of the terminal of the program's own that does not block, or
  // the descriptor it was given where the terminal cannot be opened anew.
  int outputFd = -1;
  UniqueFd ownOutput;
  bool outputBlocks = true;
  // The pipe that wakes the wait for a key when a signal comes.
  UniqueFd wakeRead;
  UniqueFd wakeWrite;

  termios savedTermios{};
  volatile std::sig_atomic_t termiosSaved = 0;
  // The program's own modes, set again when it takes the terminal back after a stop.
  termios rawTermios{};

  // The undo bytes of the escape steps, one after the other; a step counts only once its
  // bytes are in place, so a handler never sees half a step.
  static constexpr std::size_t MaxSteps = 8;
  std::array<char, 128> undoBytes{};
  std::array<std::size_t, MaxSteps + 1> stepStart{};
  volatile std::sig_atomic_t stepCount = 0;

  volatile std::sig_atomic_t stopSignal = 0;
  // Set while restore() gives the terminal back: the handlers then leave that to it, but
  // still note a signal that asks the program to end, which ends restore()'s waits.
  volatile std::sig_atomic_t restoring = 0;
  volatile std::sig_atomic_t resized = 0;
  // Set when the program runs again after a job-control stop (or any SIGCONT).
  volatile std::sig_atomic_t continued = 0;
};

namespace {

// The one piece of global state: a signal handler cannot be handed an argument, so this is how
// it finds the terminal to restore. It points at the active TerminalModes' data or is null.
std::atomic<SignalShared*> activeTerminal{nullptr};
static_assert(std::atomic<SignalShared*>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

// Every signal whose default action ends the process is caught, so that the terminal is never
// left raw and on the alternate screen. Those that come from outside as a request to end set a
// flag, and the program ends cleanly at its next wait. SIGQUIT too: in raw mode Ctrl-\ is a
// key, so it comes only from outside.
constexpr std::array StopSignals = {SIGINT,    SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                    SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF,
#ifdef SIGPWR
                                    SIGPWR,
#endif
#ifdef SIGSTKFLT
                                    SIGSTKFLT,
#endif
                                    SIGIO};
// The faults the program causes itself, where it cannot go on: the terminal is restored from
// the handler and the process dies of the signal. SIGXCPU too: it comes while the program
// computes, not while it waits, and the hard limit that follows would kill it outright.
// SIGXFSZ and SIGPIPE come from a write (a file over its size limit, a pipe whose reader went
// away) and end the program in the middle of what it was doing, as they would uncaught; the
// files are written through temporary files, so none is left half written. The printer (a
// command's pipe or a FIFO) blocks SIGPIPE around its writes and never sees it.
constexpr std::array FatalSignals = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL,
                                     SIGSYS,  SIGTRAP, SIGXCPU, SIGXFSZ, SIGPIPE};
// Job control: the terminal is given back, the process stops, and once continued it takes
// the terminal again. Ctrl-Z is a key in raw mode, so SIGTSTP comes only from outside;
// SIGTTIN and SIGTTOU come when the program touches the terminal from the background.
constexpr std::array JobStopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};

// How long a wait for room on the screen goes before it looks at the signal flag again, where
// the wake-up pipe cannot tell it (it already holds the wake-up of another signal).
constexpr int LookAgainMilliseconds = 100;
// The most written at once where the screen's writes block: a terminal that has room mostly
// has that much.
constexpr std::size_t BlockingChunk = 256;

bool roomNow(int fd) {
  pollfd room{fd, POLLOUT, 0};
  return ::poll(&room, 1, 0) == 1;  // room, or a terminal gone, which the write then finds
}

// Waits until the screen may take bytes again, or a signal asks the program to end: then, and
// also when one came before, false.
bool waitForRoom(const SignalShared& shared) {
  if (shared.stopSignal != 0) {
    return false;
  }
  std::array<pollfd, 2> waitFor{
      {{shared.outputFd, POLLOUT, 0}, {shared.wakeRead.get(), POLLIN, 0}}};
  if (::poll(waitFor.data(), waitFor.size(), LookAgainMilliseconds) > 0 &&
      (waitFor[1].revents & POLLIN) != 0 && shared.stopSignal == 0) {
    // The wake-up of another signal (a resize), left for the program's loop.
    ::poll(waitFor.data(), 1, LookAgainMilliseconds);
  }
  return shared.stopSignal == 0;
}

// Writes to the screen what it takes at once and drops the rest. Only async-signal-safe
// calls: poll() and write().
void writeWithoutWaiting(const SignalShared& shared, std::string_view bytes) {
  if (!shared.outputBlocks) {
    static_cast<void>(writeAll(shared.outputFd, bytes));
    return;
  }
  while (!bytes.empty() && roomNow(shared.outputFd)) {
    const ssize_t written =
        ::write(shared.outputFd, bytes.data(), std::min(bytes.size(), BlockingChunk));
    if (written <= 0 && errno != EINTR) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(written, 0)));
  }
}

// Writes all of `bytes` to the screen, waiting for room as long as it takes, until a signal
// asks the program to end; after one, what the screen does not take at once is dropped.
bool writeWaiting(const SignalShared& shared, std::string_view bytes) {
  if (!shared.outputBlocks) {
    return writeAll(shared.outputFd, bytes, [&shared](std::size_t) { return waitForRoom(shared); });
  }
  // Where the terminal's writes block, they are begun only when it has room, a little at a
  // time; a signal that comes during one breaks it (the handlers do not restart calls).
  while (!bytes.empty()) {
    if (!roomNow(shared.outputFd)) {
      if (!waitForRoom(shared)) {
        return false;
      }
      continue;
    }
    const ssize_t written =
        ::write(shared.outputFd, bytes.data(), std::min(bytes.size(), BlockingChunk));
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0 || errno != EINTR) {
      return false;
    } else if (shared.stopSignal != 0) {
      return false;
    }
  }
  return true;
}

// The terminal's modes are put back whatever the output does: a write that fails has no one
// left to tell.
void writeAnyway(const SignalShared& shared, std::string_view bytes) {
  static_cast<void>(writeWaiting(shared, bytes));
}

// Only async-signal-safe calls: poll(), write() and tcsetattr().
void restoreFromSignal(const SignalShared& shared) {
  for (auto step = static_cast<std::size_t>(shared.stepCount); step > 0; --step) {
    const std::size_t begin = shared.stepStart[step - 1];
    writeWithoutWaiting(
        shared, std::string_view(shared.undoBytes.data() + begin, shared.stepStart[step] - begin));
  }
  if (shared.termiosSaved != 0) {
    ::tcsetattr(shared.inputFd, TCSANOW, &shared.savedTermios);
  }
}

void wake(const SignalShared& shared) {
  const char byte = 1;
  // A full pipe already wakes the program; nothing is lost when this write fails.
  [[maybe_unused]] const ssize_t ignored = ::write(shared.wakeWrite.get(), &byte, 1);
}

// What most handlers do: note the signal for the program's loop, and wake it.
void noteAndWake(volatile std::sig_atomic_t SignalShared::*note, std::sig_atomic_t value) {
  const int savedErrno = errno;
  if (SignalShared* shared = activeTerminal.load()) {
    shared->*note = value;
    wake(*shared);
  }
  errno = savedErrno;
}

extern "C" void onStopSignal(int signal) {
  noteAndWake(&SignalShared::stopSignal, signal);
}

extern "C" void onResizeSignal(int) {
  noteAndWake(&SignalShared::resized, 1);
}

extern "C" void onJobStopSignal(int signal);

// The handler as installed; also set again from the handler itself after the stop.
struct sigaction jobStopAction() {
  struct sigaction action {};
  action.sa_handler = onJobStopSignal;
  sigfillset(&action.sa_mask);
  return action;
}

// Only async-signal-safe calls. The program takes the terminal again in its loop, once it sees
// `continued`: from the background that stops it again, with SIGTTOU, until it is foreground.
extern "C" void onJobStopSignal(int signal) {
  const int savedErrno = errno;
  SignalShared* shared = activeTerminal.load();
  if (shared != nullptr && shared->restoring == 0) {
    restoreFromSignal(*shared);
  }
  // Stop with the signal's own default action, so the shell reports it as it should. In an
  // orphaned process group the system ignores it, and the program goes on at once.
  struct sigaction stopByDefault {};
  stopByDefault.sa_handler = SIG_DFL;
  sigemptyset(&stopByDefault.sa_mask);
  ::sigaction(signal, &stopByDefault, nullptr);
  sigset_t justThis;
  sigemptyset(&justThis);
  sigaddset(&justThis, signal);
  ::raise(signal);
  ::sigprocmask(SIG_UNBLOCK, &justThis, nullptr);
  // Here the process has been continued.
  const struct sigaction again = jobStopAction();
  ::sigaction(signal, &again, nullptr);
  if (shared != nullptr) {
    shared->continued = 1;
    wake(*shared);
  }
  errno = savedErrno;
}

extern "C" void onContinueSignal(int) {
  noteAndWake(&SignalShared::continued, 1);
}

extern "C" void onFatalSignal(int signal) {
  if (SignalShared* shared = activeTerminal.exchange(nullptr); shared && shared->restoring == 0) {
    restoreFromSignal(*shared);
  }
  // Die of the same signal, with its default action (a core dump where that is enabled).
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

extern "C" void restoreAtExit() {
  if (SignalShared* shared = activeTerminal.exchange(nullptr); shared && shared->restoring == 0) {
    restoreFromSignal(*shared);
  }
}

void setNonBlockingCloseOnExec(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// The terminal behind `fd` opened anew, as a description of the program's own that does not
// block: the one it was given is shared with the shell, whose flags must stay as they are.
// Invalid where it cannot be opened so, or the name leads to another file.
UniqueFd reopenWithoutBlocking(int fd) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  UniqueFd own(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  struct stat given {};
  struct stat opened {};
  if (!own.valid() || ::fstat(fd, &given) != 0 || ::fstat(own.get(), &opened) != 0 ||
      given.st_dev != opened.st_dev || given.st_ino != opened.st_ino ||
      given.st_rdev != opened.st_rdev) {
    return {};
  }
  return own;
}

}  // namespace

TerminalModes::TerminalModes(int inputFd, int outputFd)
    : shared_(std::make_unique<SignalShared>()) {
  shared_->inputFd = inputFd;
  shared_->outputFd = outputFd;
  shared_->ownOutput = reopenWithoutBlocking(outputFd);
  if (shared_->ownOutput.valid()) {
    shared_->outputFd = shared_->ownOutput.get();
    shared_->outputBlocks = false;
  }
  std::array<int, 2> pipeEnds{};
  if (::pipe(pipeEnds.data()) != 0) {
    throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  shared_->wakeRead = UniqueFd(pipeEnds[0]);
  shared_->wakeWrite = UniqueFd(pipeEnds[1]);
  setNonBlockingCloseOnExec(shared_->wakeRead.get());
  setNonBlockingCloseOnExec(shared_->wakeWrite.get());

  SignalShared* expected = nullptr;
  if (!activeTerminal.compare_exchange_strong(expected, shared_.get())) {
    throw std::logic_error("the terminal is already held");
  }
  active_ = true;
  // Also when some code calls exit() without unwinding to the destructor.
  std::atexit(restoreAtExit);

  try {
    installSignalHandlers();
    enterRawMode();
    // The program's screen goes on the alternate screen, which the terminal drops on exit.
    pushEscape("\x1b[?1049h", "\x1b[?1049l");
    // The colours the program set are not left behind for the shell.
    pushEscape("", "\x1b[0m");
    // A character in the last cell of the screen must not scroll it.
    pushEscape("\x1b[?7l", "\x1b[?7h");
    pushEscape("\x1b[?25l", "\x1b[?25h");
  } catch (...) {
    restore();
    throw;
  }
}

TerminalModes::~TerminalModes() {
  restore();
}

void TerminalModes::installSignalHandlers() {
  const auto install = [this](int signal, const struct sigaction& action, bool keepIgnored) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0) {
      return;
    }
    // A signal ignored when the program started (nohup, a background job) stays ignored.
    if (keepIgnored && previous.sa_handler == SIG_IGN) {
      return;
    }
    ::sigaction(signal, &action, nullptr);
    undo_.emplace_back([signal, previous] { ::sigaction(signal, &previous, nullptr); });
  };
  const auto actionOf = [](void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    // No SA_RESTART: a signal must break the program's poll() so it sees the flag.
    action.sa_flags = flags;
    sigfillset(&action.sa_mask);
    return action;
  };
  for (int signal : StopSignals) {
    install(signal, actionOf(onStopSignal, 0), true);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    install(signal, actionOf(onStopSignal, 0), true);
  }
  install(SIGWINCH, actionOf(onResizeSignal, 0), false);
  for (int signal : JobStopSignals) {
    install(signal, jobStopAction(), true);
  }
  install(SIGCONT, actionOf(onContinueSignal, 0), true);
  for (int signal : FatalSignals) {
    // A fault of the program itself is caught even if ignored; SIGPIPE, SIGXFSZ and SIGXCPU
    // ignored at start stay ignored.
    install(signal, actionOf(onFatalSignal, SA_RESETHAND),
            signal == SIGPIPE || signal == SIGXFSZ || signal == SIGXCPU);
  }
}

void TerminalModes::enterRawMode() {
  SignalShared& shared = *shared_;
  if (::tcgetattr(shared.inputFd, &shared.savedTermios) != 0) {
    return;  // not a terminal: the keys come as they are
  }
  shared.termiosSaved = 1;
  termios raw = shared.savedTermios;
  // Input: no break to SIGINT, no CR to LF, no parity check, no stripping of the eighth bit,
  // no Ctrl-S/Ctrl-Q flow control (they reach the program as keys).
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  // Output: no LF to CR LF, so the program's line feeds move straight down.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Eight-bit characters.
  raw.c_cflag |= CS8;
  // No echo, no line editing, no Ctrl-V, and no Ctrl-C/Ctrl-Z/Ctrl-\ signals: a stray Ctrl-C
  // must not throw away a session whose changes are not yet saved; it reads as a key.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  // read() returns as soon as one byte is there, and waits for it.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  shared.rawTermios = raw;
  // TCSANOW rather than TCSAFLUSH: keys typed while the program starts stay type-ahead.
  ::tcsetattr(shared.inputFd, TCSANOW, &raw);
  undo_.emplace_back([&shared] { ::tcsetattr(shared.inputFd, TCSANOW, &shared.savedTermios); });
}

void TerminalModes::pushEscape(std::string_view enter, std::string_view leave) {
  SignalShared& shared = *shared_;
  const auto step = static_cast<std::size_t>(shared.stepCount);
  const std::size_t begin = shared.stepStart[step];
  if (step >= SignalShared::MaxSteps || begin + leave.size() > shared.undoBytes.size()) {
    throw std::logic_error("too many terminal modes to undo");
  }
  writeAnyway(shared, enter);
  enterBytes_ += enter;
  std::memcpy(shared.undoBytes.data() + begin, leave.data(), leave.size());
  shared.stepStart[step + 1] = begin + leave.size();
  shared.stepCount = static_cast<std::sig_atomic_t>(step + 1);
  undo_.emplace_back([&shared, bytes = std::string(leave)] { writeAnyway(shared, bytes); });
}

void TerminalModes::restore() {
  if (!active_) {
    return;
  }
  active_ = false;
  // From here on the handlers leave the terminal to this function. They stay in reach until
  // the last undo has put the earlier ones back, so that a signal asking the program to end
  // still ends a wait for room on a screen that takes nothing; otherwise it would be lost.
  shared_->restoring = 1;
  while (!undo_.empty()) {
    undo_.back()();
    undo_.pop_back();
  }
  SignalShared* expected = shared_.get();
  activeTerminal.compare_exchange_strong(expected, nullptr);
}

bool TerminalModes::takeContinued() {
  if (shared_->continued == 0) {
    return false;
  }
  shared_->continued = 0;
  return true;
}

void TerminalModes::reenter() {
  if (!active_) {
    return;
  }
  SignalShared& shared = *shared_;
  if (shared.termiosSaved != 0) {
    ::tcsetattr(shared.inputFd, TCSANOW, &shared.rawTermios);
  }
  writeAnyway(shared, enterBytes_);
}

bool TerminalModes::write(std::string_view bytes) {
  return writeWaiting(*shared_, bytes);
}

int TerminalModes::stopSignal() const {
  return shared_->stopSignal;
}

bool TerminalModes::takeResized() {
  if (shared_->resized == 0) {
    return false;
  }
  shared_->resized = 0;
  return true;
}

int TerminalModes::wakeDescriptor() const {
  return shared_->wakeRead.get();
}

void TerminalModes::clearWake() {
  std::array<char, 64> buffer{};
  while (::read(shared_->wakeRead.get(), buffer.data(), buffer.size()) > 0) {
  }
}

}  // namespace tally
