// UTF-8: the one encoder and decoder of the program, for the terminal, the keyboard and the
// texts a user writes into the data files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tally::utf8 {

// Appends the UTF-8 form of a code point (U+0000 to U+10FFFF, surrogates excluded).
void append(std::string& out, char32_t codePoint);

enum class Status {
  // A whole, valid character.
  Complete,
  // The text ends inside a character whose bytes are valid so far.
  Incomplete,
  // No valid character: a byte that begins none, or one that breaks the character off.
  Invalid,
};

struct Decoded {
  Status status = Status::Invalid;
  // The character, when Complete.
  char32_t codePoint = 0;
  // Complete: the character's bytes; Incomplete: the bytes there are; Invalid: the bytes up to
  // the one that broke the character, at least 1.
  std::size_t length = 1;
};

namespace detail {

// The bytes a character has after its lead byte, and the range of the first of them: the
// ranges refuse overlong forms, surrogates and code points past U+10FFFF at the first byte
// that shows them. 0 for a byte that begins no character.
struct Lead {
  std::size_t continuations = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

constexpr Lead leadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) {
    return {1};
  }
  if (byte >= 0xE0 && byte <= 0xEF) {
    return {2, static_cast<unsigned char>(byte == 0xE0 ? 0xA0 : 0x80),
            static_cast<unsigned char>(byte == 0xED ? 0x9F : 0xBF)};
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    return {3, static_cast<unsigned char>(byte == 0xF0 ? 0x90 : 0x80),
            static_cast<unsigned char>(byte == 0xF4 ? 0x8F : 0xBF)};
  }
  return {};
}

}  // namespace detail

// The character the text begins with; the text must not be empty. Overlong forms, surrogates
// and code points past U+10FFFF are not valid. Usable at compile time too (cp437_literal.h).
constexpr Decoded decodeFirst(std::string_view text) {
  const auto first = static_cast<unsigned char>(text.front());
  if (first < 0x80) {
    return {Status::Complete, first, 1};
  }
  const detail::Lead lead = detail::leadOf(first);
  if (lead.continuations == 0) {
    return {Status::Invalid, 0, 1};
  }
  char32_t codePoint = first & (0x3Fu >> lead.continuations);
  unsigned char low = lead.low;
  unsigned char high = lead.high;
  for (std::size_t at = 1; at <= lead.continuations; ++at) {
    if (at == text.size()) {
      return {Status::Incomplete, 0, at};
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < low || byte > high) {
      return {Status::Invalid, 0, at};
    }
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  return {Status::Complete, codePoint, lead.continuations + 1};
}

// Whether the whole text is valid UTF-8 (an empty text is).
bool isValid(std::string_view text);

}  // namespace tally::utf8
