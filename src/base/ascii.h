// Character classes of plain ASCII, whatever the locale says.
#pragma once

namespace tally::ascii {

constexpr bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

constexpr bool isLetterOrDigit(char ch) {
  return isDigit(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

constexpr char toLower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace tally::ascii
