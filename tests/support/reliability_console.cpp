#include "support/reliability_console.h"

#include "console/keys.h"
#include "console/virtual_console.h"

namespace tally::test {

void WatchedConsole::type(std::string_view text) {
  for (const char ch : text) {
    keys_.emplace_back(1, ch == '\n' ? keys::Enter : ch);
  }
}

void WatchedConsole::typeLine(std::string_view text) {
  type(text);
  keys_.emplace_back(1, keys::Enter);
}

void WatchedConsole::press(std::string key) {
  keys_.push_back(std::move(key));
}

std::string WatchedConsole::readKey(bool) {
  if (row() < 1 || row() > ScreenRows || column() < 1 || column() > ScreenColumns + 1) {
    ++cursorsOffScreen_;
  }
  if (watcher_) {
    watcher_(*this);
  }
  if (keys_.empty()) {
    throw ScriptEnded();
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  ++keysRead_;
  return key;
}

}  // namespace tally::test
