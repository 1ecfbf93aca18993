// A console without a terminal, as the virtual console, that also looks at the screen every
// time the program reads a key: the cursor must stand on the screen, and a watcher of the
// test's own can look at anything else (the session, say) at the same moments.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace tally::test {

class WatchedConsole final : public Console {
 public:
  // Queues each character of `text` as one key; "\n" is queued as Enter.
  void type(std::string_view text);
  void typeLine(std::string_view text);
  // Queues one key text as it is: a control byte, or keys::extended(scan code).
  void press(std::string key);

  void beep() override { ++beeps_; }
  // Throws ScriptEnded (console/virtual_console.h) when no key is left.
  std::string readKey(bool showCursor) override;
  void pause(double seconds) override { elapsedSeconds_ += seconds; }

  // Called each time a key is read, before it is handed over.
  void watch(std::function<void(const WatchedConsole&)> watcher) { watcher_ = std::move(watcher); }

  int beeps() const { return beeps_; }
  double elapsedSeconds() const { return elapsedSeconds_; }
  std::size_t keysLeft() const { return keys_.size(); }
  std::size_t keysRead() const { return keysRead_; }
  // Key reads at which the cursor stood off the screen: a row outside 1 to 25 or a column
  // outside 1 to 81 (81 is just past a character written in column 80).
  std::size_t cursorsOffScreen() const { return cursorsOffScreen_; }
  std::string rowText(int row) const { return grid_.rowText(row); }

 private:
  std::deque<std::string> keys_;
  std::function<void(const WatchedConsole&)> watcher_;
  int beeps_ = 0;
  double elapsedSeconds_ = 0;
  std::size_t keysRead_ = 0;
  std::size_t cursorsOffScreen_ = 0;
};

}  // namespace tally::test
