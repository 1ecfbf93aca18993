#include "base/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "base/cp437_literal.h"

namespace {

using tally::cp437::fromUnicode;
using tally::cp437::toUnicode;
using tally::utf8::append;

TEST(Cp437, MenuBoxCharactersAreTheDoubleLineBoxDrawings) {
  const std::pair<unsigned char, char32_t> box[] = {
      {0xC9, 0x2554}, {0xBB, 0x2557}, {0xC8, 0x255A}, {0xBC, 0x255D}, {0xCD, 0x2550},
      {0xBA, 0x2551}, {0xCA, 0x2569}, {0xCC, 0x2560}, {0xB9, 0x2563},
  };
  for (const auto& [byte, codePoint] : box) {
    EXPECT_EQ(toUnicode(byte), codePoint) << std::hex << int{byte};
  }
}

// Menu boxes are written with the characters they show and turned into bytes while compiling.
TEST(Cp437, LiteralsTurnIntoTheirBytesAtCompileTime) {
  using tally::operator""_cp437;
  static_assert("╔═╩╗"_cp437 == "\xC9\xCD\xCA\xBB");
  static_assert("║ Ç £ ░ ║"_cp437 == "\xBA \x80 \x9C \xB0 \xBA");
  static_assert("plain text"_cp437 == "plain text");
  static_assert(""_cp437.empty());
  EXPECT_EQ("╚═╝"_cp437, "\xC8\xCD\xBC");
}

TEST(Cp437, SamplesAcrossTheTable) {
  EXPECT_EQ(toUnicode('A'), U'A');
  EXPECT_EQ(toUnicode(0x00), U' ');
  EXPECT_EQ(toUnicode(0x01), U'\u263A');  // smiling face
  EXPECT_EQ(toUnicode(0x7F), U'\u2302');  // house
  EXPECT_EQ(toUnicode(0x80), U'\u00C7');  // C cedilla
  EXPECT_EQ(toUnicode(0x9C), U'\u00A3');  // pound sign
  EXPECT_EQ(toUnicode(0xB0), U'\u2591');  // light shade
  EXPECT_EQ(toUnicode(0xDB), U'\u2588');  // full block
  EXPECT_EQ(toUnicode(0xE1), U'\u00DF');  // sharp s
  EXPECT_EQ(toUnicode(0xFE), U'\u25A0');  // black square
  EXPECT_EQ(toUnicode(0xFF), U'\u00A0');  // no-break space
}

// Every byte but 0x00 has its own code point, so what the screen shows can be read back.
TEST(Cp437, TableReadsBackwardsForEveryByteButZero) {
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t codePoint = toUnicode(static_cast<unsigned char>(byte));
    EXPECT_TRUE(seen.insert(codePoint).second) << "byte " << byte << " repeats a code point";
    EXPECT_EQ(fromUnicode(codePoint), static_cast<unsigned char>(byte)) << "byte " << byte;
  }
}

TEST(Cp437, ControlAndForeignCodePointsHaveNoByte) {
  EXPECT_EQ(fromUnicode(U'\r'), std::nullopt);
  EXPECT_EQ(fromUnicode(U'\x7F'), std::nullopt);
  EXPECT_EQ(fromUnicode(U'\u20AC'), std::nullopt);  // euro sign
  EXPECT_EQ(fromUnicode(U'\u00C0'), std::nullopt);  // A grave
  EXPECT_EQ(fromUnicode(U'\U0001F600'), std::nullopt);
}

TEST(Cp437, Utf8HasOneToFourBytes) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u2554', "\xE2\x95\x94"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const auto& [codePoint, utf8] : cases) {
    std::string out;
    append(out, codePoint);
    EXPECT_EQ(out, utf8);
  }
}

// A text of the data files as UTF-8 shows each byte as the screen does: a control byte as its
// glyph, never as a control character (the statement command's report kept them as they were).
TEST(Cp437, TextBecomesTheUtf8OfWhatTheScreenShows) {
  EXPECT_EQ(tally::cp437::toUtf8("Caf\x82 \x9c" "5"), "Caf\u00E9 \u00A35");
  EXPECT_EQ(tally::cp437::toUtf8("a\tb\x01"), "a\u25CBb\u263A");
  EXPECT_EQ(tally::cp437::toUtf8(std::string_view("\0\x7f", 2)), " \u2302");
  EXPECT_EQ(tally::cp437::toUtf8(""), "");
}

TEST(Cp437, OnlyTheBlankTheNulAndTheNoBreakBlankShowNoGlyph) {
  int blanks = 0;
  for (int byte = 0; byte < 256; ++byte) {
    blanks += tally::cp437::isBlankGlyph(static_cast<unsigned char>(byte)) ? 1 : 0;
  }
  EXPECT_EQ(blanks, 3);
  EXPECT_TRUE(tally::cp437::isBlankGlyph(0xFF));
  EXPECT_TRUE(tally::cp437::isBlankGlyph(0x00));
}

}  // namespace
