// Holds the terminal for the program: raw keyboard input, the alternate screen, no autowrap,
// a hidden cursor, and the signal handlers that put all of it back however the program ends.
// Every change pushes its own undo; restore() pops them in reverse.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

// What the signal handlers may reach: plain data that they read with async-signal-safe calls.
struct SignalShared;

class TerminalModes {
 public:
  // Takes over the terminal on `inputFd` (the keyboard) and `outputFd` (the screen). Only one
  // may be active at a time; a second throws std::logic_error.
  TerminalModes(int inputFd, int outputFd);
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Puts the terminal back as it was found, as far as the terminal takes it: after a signal
  // that asks the program to end, also one that comes while it waits for room, the bytes it
  // does not take at once are dropped (the modes are set back all the same). Doing it twice
  // is harmless.
  void restore();
  // Writes `bytes` to the screen. The screen is written through a description of the terminal
  // of its own that does not block, so that a terminal that stops reading (a stalled
  // connection, Ctrl-S) holds the program only until a signal asks it to end: the wait for
  // room then ends, and from then on what the terminal does not take at once is dropped.
  // False when not all was written: the terminal went away, or such a signal came.
  bool write(std::string_view bytes);
  bool active() const { return active_; }

  // The signal that asked the program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
  // SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPWR, SIGIO, a real-time signal) once one came:
  // the program should restore the terminal and end. 0 before.
  int stopSignal() const;
  // True once after the program was stopped (SIGTSTP, SIGTTIN, SIGTTOU: the terminal is
  // given back first) and continued, or after any SIGCONT: call reenter(), then repaint.
  bool takeContinued();
  // Takes the terminal again as the constructor did: raw mode and the escape modes.
  void reenter();
  // True once after every change of the terminal's size.
  bool takeResized();
  // Becomes readable when a signal came; poll() it beside the keyboard, then clearWake().
  int wakeDescriptor() const;
  void clearWake();

 private:
  void installSignalHandlers();
  void enterRawMode();
  void pushEscape(std::string_view enter, std::string_view leave);

  std::unique_ptr<SignalShared> shared_;
  std::vector<std::function<void()>> undo_;
  // What the escape steps sent to take the terminal, in order.
  std::string enterBytes_;
  bool active_ = false;
};

}  // namespace tally
