// Character classes of plain ASCII, whatever the locale says.
#pragma once

#include <string>
#include <string_view>

namespace tally::ascii {

// An int, so that a reader's -1 for the end of its text is no digit either.
constexpr bool isDigit(int ch) {
  return ch >= '0' && ch <= '9';
}

constexpr bool isUpper(char ch) {
  return ch >= 'A' && ch <= 'Z';
}

constexpr bool isLetter(char ch) {
  return isUpper(ch) || (ch >= 'a' && ch <= 'z');
}

constexpr bool isLetterOrDigit(char ch) {
  return isDigit(ch) || isLetter(ch);
}

// A blank, a tab or a line end: what is trimmed around a field of a text file.
constexpr bool isBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// A C0 control character or DEL.
constexpr bool isControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7f;
}

// The value of a hexadecimal digit of either case; -1 for anything else (an int, so that a
// reader's -1 for the end of its text is no digit either).
constexpr int hexDigitValue(int ch) {
  if (ch >= '0' && ch <= '9') {
    return ch - '0';
  }
  if (ch >= 'a' && ch <= 'f') {
    return ch - 'a' + 10;
  }
  if (ch >= 'A' && ch <= 'F') {
    return ch - 'A' + 10;
  }
  return -1;
}

constexpr char toLower(char ch) {
  return isUpper(ch) ? static_cast<char>(ch - 'A' + 'a') : ch;
}

constexpr char toUpper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// PREFIX and the byte's two lower-case hexadecimal digits: hexByte("\\x", 0x1b) is "\x1b".
inline std::string hexByte(std::string_view prefix, unsigned value) {
  constexpr std::string_view Digits = "0123456789abcdef";
  std::string out(prefix);
  out += Digits[(value >> 4) & 0xfu];
  out += Digits[value & 0xfu];
  return out;
}

}  // namespace tally::ascii
