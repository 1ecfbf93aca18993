// A console without a terminal: the grid, a scripted queue of keys, a clock that jumps
// instead of sleeping, and a count of beeps. Tests and benchmarks drive the program with it.
#pragma once

#include <deque>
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

class VirtualConsole final : public Console {
 public:
  // Queues each character of `text` as one key; "\n" is queued as Enter.
  void type(std::string_view text);
  // Queues `text` and then Enter.
  void typeLine(std::string_view text);
  // Queues one key text as it is (for example keys::extended(keys::F1)).
  void press(std::string key);

  void beep() override { ++beeps_; }
  std::string readKey(bool showCursor) override;
  void pause(double seconds) override { elapsedSeconds_ += seconds; }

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
};

}  // namespace tally
