// The console on a real terminal: the grid is shown through a Presenter, keys come through a
// KeyDecoder, and the terminal is held by TerminalModes until shutdown().
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/charset.h"
#include "console/console.h"
#include "console/key_decoder.h"
#include "console/presenter.h"
#include "console/program_end.h"
#include "console/terminal_modes.h"

namespace tally {

class TerminalConsole final : public Console {
 public:
  // Takes over the terminal: keys are read from `inputFd`, the screen is written to `outputFd`,
  // both in UTF-8, or in `charset` when one is named (see TerminalCharset).
  explicit TerminalConsole(int inputFd = 0, int outputFd = 1, const std::string& charset = "");
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // The bell rings with the next frame.
  void beep() override;
  // Shows the frame, then waits (without using the processor) for a key. SIGINT, SIGTERM,
  // SIGHUP, SIGQUIT and the other signals that ask the program to end (see TerminalModes),
  // also while the terminal takes no output, and the end of the input or a terminal that
  // fails, restore the terminal and end the program: they throw ProgramEnd with the status
  // 128 + the signal number (129 for the end of the input or a failure, as for a hangup),
  // for main to end with. After a stop (SIGTSTP, SIGTTIN,
  // SIGTTOU) and SIGCONT the terminal is taken again and the whole screen repainted.
  std::string readKey(bool showCursor) override;
  void pause(double seconds) override;

  // True once a signal asked the program to end: its next wait for a key or a pause ends it.
  // Long waits elsewhere (on a printer) ask this so as not to hold the ending up.
  bool endRequested() const { return modes_.stopSignal() != 0; }

  // Shows the last frame and gives the terminal back as it was found. Doing it twice is
  // harmless; the console is not used after it.
  void shutdown();

 private:
  using SteadyClock = std::chrono::steady_clock;

  // Brings the terminal up to date; false while it is too small for the screen.
  bool present(bool showCursor);
  void showSizeNotice();
  // Waits for input or a signal, at most `timeoutMilliseconds` (-1: no limit), and decodes
  // what came.
  void waitForInput(int timeoutMilliseconds);
  void readInput();
  void tellDecoderTime();
  void handleSignals();
  void measureTerminal();
  bool largeEnough() const;
  // Restores the terminal and throws ProgramEnd.
  [[noreturn]] void stopProgram(int signal);
  // The signal that asked the program to end; SIGHUP, as for a hangup, when the terminal
  // failed without one.
  int signalThatEnds() const;
  // Writes to the terminal (see TerminalModes::write): false when the terminal went away or a
  // signal asked the program to end while it did not take the bytes.
  bool send(std::string_view bytes);

  int inputFd_;
  int outputFd_;
  TerminalModes modes_;
  Presenter presenter_;
  KeyDecoder decoder_;
  // Empty for a UTF-8 terminal.
  std::optional<TerminalCharset> charset_;
  std::deque<std::string> typeAhead_;
  SteadyClock::time_point decoderTime_ = SteadyClock::now();
  // The terminal's size; 0 where it cannot be asked.
  int terminalRows_ = 0;
  int terminalColumns_ = 0;
  // The size shown in the notice, while the notice stands in for the screen.
  int noticeRows_ = -1;
  int noticeColumns_ = -1;
  bool bellPending_ = false;
  bool shutDown_ = false;
};

// The words shown while the terminal is smaller than the screen.
std::string sizeNotice(int columns, int rows);

}  // namespace tally
