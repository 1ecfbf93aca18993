// Code page 437, the character set of the screen, and its Unicode counterparts: what a
// terminal is sent for each cell and which byte a typed character stands for.
#pragma once

#include <optional>
#include <string>

namespace tally::cp437 {

// The Unicode character shown for a byte. The control bytes 0x01 to 0x1F and 0x7F show their
// code page 437 glyphs (0x01 a smiling face, 0x1A an arrow...); 0x00 shows a blank. Every byte
// but 0x00 has a code point of its own, so the table can be read backwards.
char32_t toUnicode(unsigned char byte);

// The byte whose glyph is `codePoint`: 0x20 to 0x7E for ASCII, the table read backwards for
// the rest; nothing for a control code point or a character the code page does not have.
std::optional<unsigned char> fromUnicode(char32_t codePoint);

// Appends the UTF-8 form of a code point (U+0000 to U+10FFFF, surrogates excluded).
void appendUtf8(std::string& out, char32_t codePoint);

// The UTF-8 text a terminal is sent for a byte of the screen.
inline void appendCharacter(std::string& out, unsigned char byte) {
  appendUtf8(out, toUnicode(byte));
}

}  // namespace tally::cp437
