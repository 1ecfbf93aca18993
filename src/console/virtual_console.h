// A console without a terminal: the grid, a scripted queue of keys, a clock that jumps
// instead of sleeping, a count of beeps, on request a copy of the screen at each pause, and a
// hook that sees every key read.
// Tests and benchmarks drive the program with it.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"

namespace tally {

// Thrown by readKey when the script has no key left: the scripted session is over.
class ScriptEnded : public std::runtime_error {
 public:
  ScriptEnded() : std::runtime_error("the scripted keys have run out") {}
};

// The screen as it stood during one timed pause, so that a message the program erases or
// draws over after its pause can still be checked.
struct PauseSnapshot {
  double seconds = 0;
  Grid screen;
  int beeps = 0;  // beeps up to the pause
};

class VirtualConsole final : public Console {
 public:
  // The most pause snapshots kept: the oldest go first, so a long session stays small.
  static constexpr std::size_t MaxPauseSnapshots = 64;

  // Queues each character of `text` as one key; "\n" is queued as Enter.
  void type(std::string_view text);
  // Queues `text` and then Enter.
  void typeLine(std::string_view text);
  // Queues each answer and Enter after it, as a user answers one question after another.
  void typeLines(std::initializer_list<std::string_view> answers);
  // Queues one key text as it is (for example keys::extended(keys::F1)).
  void press(std::string key);

  void beep() override { ++beeps_; }
  std::string readKey(bool showCursor) override;
  void pause(double seconds) override;

  // Keeps a snapshot of the screen at every pause from now on (or stops). Off at first, so
  // that a benchmark does not copy the screen at every pause.
  void recordPauses(bool on) { recordingPauses_ = on; }
  // The last pauses recorded, oldest first.
  const std::deque<PauseSnapshot>& pauseSnapshots() const { return pauseSnapshots_; }
  void clearPauseSnapshots() { pauseSnapshots_.clear(); }

  // Called at every key read before the key is handed over (or ScriptEnded thrown), so that a
  // test can look at the screen, the cursor or its own state at those moments.
  void onKeyRead(std::function<void(const VirtualConsole&)> hook) {
    keyReadHook_ = std::move(hook);
  }

  int beeps() const { return beeps_; }
  double elapsedSeconds() const { return elapsedSeconds_; }
  std::size_t keysLeft() const { return keys_.size(); }
  std::size_t keysRead() const { return keysRead_; }
  bool cursorShown() const { return cursorShown_; }

  // The text of a row (1 to 25) as code page 437 bytes, or part of it.
  std::string rowText(int row) const { return grid_.rowText(row); }
  std::string textAt(int row, int column, std::size_t length) const;
  const Cell& cellAt(int row, int column) const { return grid_.at(row, column); }

 private:
  std::deque<std::string> keys_;
  int beeps_ = 0;
  double elapsedSeconds_ = 0;
  std::size_t keysRead_ = 0;
  bool cursorShown_ = false;
  bool recordingPauses_ = false;
  std::deque<PauseSnapshot> pauseSnapshots_;
  std::function<void(const VirtualConsole&)> keyReadHook_;
};

}  // namespace tally
