#include "checks/win_ansi.h"

#include <array>
#include <optional>

#include "base/cp437.h"

namespace tally {

namespace {

// The characters of the bytes 0x80 to 0x9F of code page 1252, where it is not Latin-1 (0 where
// the code page has none).
constexpr std::array<char32_t, 32> WindowsHighBytes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

std::optional<unsigned char> winAnsiByte(char32_t codePoint) {
  if ((codePoint >= 0x20 && codePoint < 0x7F) || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<unsigned char>(codePoint);
  }
  for (std::size_t i = 0; i < WindowsHighBytes.size(); ++i) {
    if (WindowsHighBytes[i] != 0 && WindowsHighBytes[i] == codePoint) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string cp437ToWinAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += ' ';
      continue;
    }
    const std::optional<unsigned char> converted = winAnsiByte(cp437::toUnicode(byte));
    out += converted ? static_cast<char>(*converted) : '?';
  }
  return out;
}

}  // namespace tally
