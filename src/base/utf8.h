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

// The character the text begins with; the text must not be empty. Overlong forms, surrogates
// and code points past U+10FFFF are not valid.
Decoded decodeFirst(std::string_view text);

// Whether the whole text is valid UTF-8 (an empty text is).
bool isValid(std::string_view text);

}  // namespace tally::utf8
