// Code page 437, the character set of the screen, and its Unicode counterparts: what a
// terminal is sent for each cell and which byte a typed character stands for. The table is
// read at compile time too (see cp437_literal.h).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace tally::cp437 {

namespace detail {

// Code points of the bytes 0x00 to 0x1F and 0x7F to 0xFF; 0x20 to 0x7E are ASCII.
inline constexpr std::array<char32_t, 32> LowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 0x08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 0x18
};

inline constexpr char32_t DeleteGlyph = 0x2302;  // 0x7F, a house

inline constexpr std::array<char32_t, 128> HighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

}  // namespace detail

// The Unicode character shown for a byte. The control bytes 0x01 to 0x1F and 0x7F show their
// code page 437 glyphs (0x01 a smiling face, 0x1A an arrow...); 0x00 shows a blank. Every byte
// but 0x00 has a code point of its own, so the table can be read backwards.
constexpr char32_t toUnicode(unsigned char byte) {
  if (byte < 0x20) {
    return detail::LowGlyphs[byte];
  }
  if (byte < 0x7F) {
    return byte;
  }
  if (byte == 0x7F) {
    return detail::DeleteGlyph;
  }
  return detail::HighGlyphs[byte - 0x80];
}

// The byte whose glyph is `codePoint`: 0x20 to 0x7E for ASCII, the table read backwards for
// the rest; nothing for a control code point or a character the code page does not have.
constexpr std::optional<unsigned char> fromUnicode(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) {
    return static_cast<unsigned char>(codePoint);
  }
  if (codePoint < 0x80) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < detail::HighGlyphs.size(); ++i) {
    if (detail::HighGlyphs[i] == codePoint) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  // 0x00 shares the blank with 0x20, which the ASCII range above already gave.
  for (std::size_t i = 1; i < detail::LowGlyphs.size(); ++i) {
    if (detail::LowGlyphs[i] == codePoint) {
      return static_cast<unsigned char>(i);
    }
  }
  if (codePoint == detail::DeleteGlyph) {
    return static_cast<unsigned char>(0x7F);
  }
  return std::nullopt;
}

// The UTF-8 text a terminal is sent for a byte of the screen.
inline void appendCharacter(std::string& out, unsigned char byte) {
  utf8::append(out, toUnicode(byte));
}

// Code page 437 text as UTF-8, each byte as the screen shows it: the control bytes too, as
// their glyphs, so that the text holds the characters the user saw and no control character.
inline std::string toUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    appendCharacter(out, static_cast<unsigned char>(ch));
  }
  return out;
}

// A byte whose glyph is empty and shows only its background: the blank, 0x00 and 0xFF (the
// no-break blank).
constexpr bool isBlankGlyph(unsigned char byte) {
  return byte == ' ' || byte == 0x00 || byte == 0xFF;
}

}  // namespace tally::cp437
