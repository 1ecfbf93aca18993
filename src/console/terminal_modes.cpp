#include "console/terminal_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tally {

struct SignalShared {
  int inputFd = -1;
  int outputFd = -1;
  int wakeRead = -1;
  int wakeWrite = -1;

  termios savedTermios{};
  volatile std::sig_atomic_t termiosSaved = 0;

  // The undo bytes of the escape steps, one after the other; a step counts only once its
  // bytes are in place, so a handler never sees half a step.
  static constexpr std::size_t MaxSteps = 8;
  std::array<char, 128> undoBytes{};
  std::array<std::size_t, MaxSteps + 1> stepStart{};
  volatile std::sig_atomic_t stepCount = 0;

  volatile std::sig_atomic_t stopSignal = 0;
  volatile std::sig_atomic_t resized = 0;

  ~SignalShared() {
    for (int fd : {wakeRead, wakeWrite}) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
  }
};

namespace {

// The one piece of global state: a signal handler cannot be handed an argument, so this is how
// it finds the terminal to restore. It points at the active TerminalModes' data or is null.
std::atomic<SignalShared*> activeTerminal{nullptr};
static_assert(std::atomic<SignalShared*>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

// SIGQUIT too: in raw mode Ctrl-\ is a key, so it comes only from outside, and its default
// action would leave the terminal raw and on the alternate screen.
constexpr std::array StopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array FatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void writeAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Only async-signal-safe calls: write() and tcsetattr().
void restoreFromSignal(const SignalShared& shared) {
  for (auto step = static_cast<std::size_t>(shared.stepCount); step > 0; --step) {
    const std::size_t begin = shared.stepStart[step - 1];
    writeAll(shared.outputFd, shared.undoBytes.data() + begin, shared.stepStart[step] - begin);
  }
  if (shared.termiosSaved != 0) {
    ::tcsetattr(shared.inputFd, TCSANOW, &shared.savedTermios);
  }
}

void wake(const SignalShared& shared) {
  const char byte = 1;
  // A full pipe already wakes the program; nothing is lost when this write fails.
  [[maybe_unused]] const ssize_t ignored = ::write(shared.wakeWrite, &byte, 1);
}

extern "C" void onStopSignal(int signal) {
  const int savedErrno = errno;
  if (SignalShared* shared = activeTerminal.load()) {
    shared->stopSignal = signal;
    wake(*shared);
  }
  errno = savedErrno;
}

extern "C" void onResizeSignal(int) {
  const int savedErrno = errno;
  if (SignalShared* shared = activeTerminal.load()) {
    shared->resized = 1;
    wake(*shared);
  }
  errno = savedErrno;
}

extern "C" void onFatalSignal(int signal) {
  if (SignalShared* shared = activeTerminal.exchange(nullptr)) {
    restoreFromSignal(*shared);
  }
  // Die of the same signal, with its default action (a core dump where that is enabled).
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

extern "C" void restoreAtExit() {
  if (SignalShared* shared = activeTerminal.exchange(nullptr)) {
    restoreFromSignal(*shared);
  }
}

void setNonBlockingCloseOnExec(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

TerminalModes::TerminalModes(int inputFd, int outputFd)
    : shared_(std::make_unique<SignalShared>()) {
  shared_->inputFd = inputFd;
  shared_->outputFd = outputFd;
  std::array<int, 2> pipeEnds{};
  if (::pipe(pipeEnds.data()) != 0) {
    throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  shared_->wakeRead = pipeEnds[0];
  shared_->wakeWrite = pipeEnds[1];
  setNonBlockingCloseOnExec(shared_->wakeRead);
  setNonBlockingCloseOnExec(shared_->wakeWrite);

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
  const auto install = [this](int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    // No SA_RESTART: a signal must break the program's poll() so it sees the flag.
    action.sa_flags = flags;
    sigfillset(&action.sa_mask);
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0) {
      return;
    }
    // A stop signal ignored when the program started (nohup, a background job) stays ignored.
    if (handler == onStopSignal && previous.sa_handler == SIG_IGN) {
      return;
    }
    ::sigaction(signal, &action, nullptr);
    undo_.push_back([signal, previous] { ::sigaction(signal, &previous, nullptr); });
  };
  for (int signal : StopSignals) {
    install(signal, onStopSignal, 0);
  }
  install(SIGWINCH, onResizeSignal, 0);
  for (int signal : FatalSignals) {
    install(signal, onFatalSignal, SA_RESETHAND);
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
  // TCSANOW rather than TCSAFLUSH: keys typed while the program starts stay type-ahead.
  ::tcsetattr(shared.inputFd, TCSANOW, &raw);
  undo_.push_back([&shared] { ::tcsetattr(shared.inputFd, TCSANOW, &shared.savedTermios); });
}

void TerminalModes::pushEscape(std::string_view enter, std::string_view leave) {
  SignalShared& shared = *shared_;
  const auto step = static_cast<std::size_t>(shared.stepCount);
  const std::size_t begin = shared.stepStart[step];
  if (step >= SignalShared::MaxSteps || begin + leave.size() > shared.undoBytes.size()) {
    throw std::logic_error("too many terminal modes to undo");
  }
  writeAll(shared.outputFd, enter.data(), enter.size());
  std::memcpy(shared.undoBytes.data() + begin, leave.data(), leave.size());
  shared.stepStart[step + 1] = begin + leave.size();
  shared.stepCount = static_cast<std::sig_atomic_t>(step + 1);
  undo_.push_back([&shared, bytes = std::string(leave)] {
    writeAll(shared.outputFd, bytes.data(), bytes.size());
  });
}

void TerminalModes::restore() {
  if (!active_) {
    return;
  }
  active_ = false;
  // From here on the handlers leave the terminal to this function.
  SignalShared* expected = shared_.get();
  activeTerminal.compare_exchange_strong(expected, nullptr);
  while (!undo_.empty()) {
    undo_.back()();
    undo_.pop_back();
  }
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
  return shared_->wakeRead;
}

void TerminalModes::clearWake() {
  std::array<char, 64> buffer{};
  while (::read(shared_->wakeRead, buffer.data(), buffer.size()) > 0) {
  }
}

}  // namespace tally
