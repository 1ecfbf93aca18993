// Keyboard bytes with silences between them. In the input a byte TimeMark is followed by one
// byte that says how many milliseconds passed (less 16, so that zero and negative times are
// tried too); every other byte, and a TimeMark at the very end, is fed as typed. TimeMark
// twice feeds the byte TimeMark.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/keys.h"
#include "fuzz/fuzz_support.h"

namespace {

using tally::KeyDecoder;
using tally::fuzz::require;

constexpr std::uint8_t TimeMark = 0xFE;
constexpr int TimeOffset = 16;

bool knownScanCode(unsigned char code) {
  using namespace tally::keys;
  switch (code) {
    case F1:
    case F2:
    case F3:
    case F4:
    case F5:
    case F6:
    case F7:
    case F8:
    case F9:
    case F10:
    case F11:
    case F12:
    case Home:
    case Up:
    case PageUp:
    case Left:
    case Right:
    case End:
    case Down:
    case PageDown:
    case Insert:
    case Delete:
      return true;
    default:
      return false;
  }
}

void checkKeys(const std::vector<std::string>& keys) {
  // An Escape and the key after it is the most one event completes.
  require(keys.size() <= 2, "one event completed more than two keys");
  for (const std::string& key : keys) {
    if (tally::keys::isExtended(key)) {
      require(knownScanCode(static_cast<unsigned char>(key[1])), "an unknown scan code");
    } else {
      // A lone zero character would read as the first half of an extended key.
      require(key.size() == 1 && key[0] != '\0', "a key that is neither a character nor extended");
      require(key[0] != '\n', "a line feed instead of Enter");
    }
  }
}

void checkWaiting(const KeyDecoder& decoder) {
  const int left = decoder.millisecondsUntilTimeout();
  if (decoder.waiting()) {
    require(left > 0 && left <= KeyDecoder::EscapeTimeoutMilliseconds, "a timeout out of range");
  } else {
    require(left == 0, "a timeout while nothing waits");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == TimeMark && i + 1 < size && data[i + 1] != TimeMark) {
      const int milliseconds = static_cast<int>(data[++i]) - TimeOffset;
      const bool wasWaiting = decoder.waiting();
      const auto keys = decoder.elapsed(milliseconds);
      checkKeys(keys);
      if (!wasWaiting) {
        require(keys.empty(), "keys out of a silence while nothing waited");
      }
      if (milliseconds >= KeyDecoder::EscapeTimeoutMilliseconds) {
        require(!decoder.waiting(), "still waiting after the whole timeout");
      }
    } else {
      if (data[i] == TimeMark && i + 1 < size) {
        ++i;
      }
      checkKeys(decoder.feed(data[i]));
    }
    checkWaiting(decoder);
  }
  checkKeys(decoder.elapsed(KeyDecoder::EscapeTimeoutMilliseconds));
  require(!decoder.waiting(), "still waiting after the whole timeout");
  return 0;
}
