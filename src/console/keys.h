// Key texts as the screens see them: one character, or a zero character followed by the
// scan code for a key that has no character.
#pragma once

#include <string>
#include <string_view>

namespace tally::keys {

inline constexpr char Enter = '\r';
inline constexpr char Backspace = '\b';
inline constexpr char Escape = '\x1b';
inline constexpr char Tab = '\t';

// Scan codes of the keys without a character.
enum ScanCode : unsigned char {
  F1 = 59,
  F2 = 60,
  F3 = 61,
  F4 = 62,
  F5 = 63,
  F6 = 64,
  F7 = 65,
  F8 = 66,
  F9 = 67,
  F10 = 68,
  Home = 71,
  Up = 72,
  PageUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PageDown = 81,
  Insert = 82,
  Delete = 83,
  F11 = 133,
  F12 = 134,
};

inline std::string extended(unsigned char scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}
inline bool isExtended(std::string_view key) {
  return key.size() == 2 && key[0] == '\0';
}

}  // namespace tally::keys
