#include "console/virtual_console.h"

#include "console/keys.h"

namespace tally {

void VirtualConsole::type(std::string_view text) {
  for (char ch : text) {
    keys_.emplace_back(1, ch == '\n' ? keys::Enter : ch);
  }
}

void VirtualConsole::typeLine(std::string_view text) {
  type(text);
  keys_.emplace_back(1, keys::Enter);
}

void VirtualConsole::typeLines(std::initializer_list<std::string_view> answers) {
  for (const std::string_view answer : answers) {
    typeLine(answer);
  }
}

void VirtualConsole::press(std::string key) {
  keys_.push_back(std::move(key));
}

std::string VirtualConsole::readKey(bool showCursor) {
  cursorShown_ = showCursor;
  if (keyReadHook_) {
    keyReadHook_(*this);
  }
  if (keys_.empty()) {
    throw ScriptEnded();
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  ++keysRead_;
  return key;
}

void VirtualConsole::pause(double seconds) {
  elapsedSeconds_ += seconds;
  if (!recordingPauses_) {
    return;
  }
  if (pauseSnapshots_.size() == MaxPauseSnapshots) {
    pauseSnapshots_.pop_front();
  }
  pauseSnapshots_.push_back({seconds, grid_, beeps_});
}

std::string VirtualConsole::textAt(int row, int column, std::size_t length) const {
  return rowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

}  // namespace tally
