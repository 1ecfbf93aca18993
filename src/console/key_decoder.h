// Turns the bytes a terminal sends for the keyboard into key texts (see keys.h): characters,
// Enter, Backspace, Escape, and the scan codes of arrows, editing and function keys. It does
// no input and reads no clock: the caller feeds the bytes and tells it how much time passed,
// which is how a lone Escape is told from the start of a key sequence.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace tally {

class KeyDecoder {
 public:
  // An Escape followed by nothing for this long is the Escape key; a longer silence in the
  // middle of a sequence drops the sequence.
  static constexpr int EscapeTimeoutMilliseconds = 50;

  // The keys completed by one more byte (most often none or one).
  std::vector<std::string> feed(unsigned char byte);
  // Tells that `milliseconds` more passed without input; returns the keys this completes.
  std::vector<std::string> elapsed(int milliseconds);

  // True while an Escape or a part of a key sequence waits for more bytes or for the timeout.
  bool waiting() const;
  // How much longer the decoder waits before it gives up on the bytes it holds.
  int millisecondsUntilTimeout() const;

 private:
  enum class State { Ground, Escape, Csi, CsiBracket, Ss3, Utf8 };

  void ground(unsigned char byte, std::vector<std::string>& keys);
  void startUtf8(unsigned char byte);
  void continueUtf8(unsigned char byte, std::vector<std::string>& keys);
  void collect(unsigned char byte);
  void finishCsi(unsigned char final, std::vector<std::string>& keys);
  void finishSs3(unsigned char final, std::vector<std::string>& keys);
  int firstParameter() const;
  void reset();

  State state_ = State::Ground;
  int idleMilliseconds_ = 0;

  // The parameter bytes of a sequence; a longer sequence is still read to its end, then dropped.
  std::array<char, 16> parameters_{};
  std::size_t parameterCount_ = 0;
  bool unusable_ = false;

  // The bytes of a character typed in UTF-8, while more of them are to come.
  std::string utf8Bytes_;
};

}  // namespace tally
