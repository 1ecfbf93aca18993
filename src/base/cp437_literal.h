// Code page 437 text written in the source as the characters it shows: "╔═╗"_cp437 is the
// three bytes C9 CD BB, turned at compile time. A character the code page does not have, or
// bytes that are not UTF-8, stop the build.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/cp437.h"
#include "base/utf8.h"

namespace tally {

namespace detail {

template <std::size_t Size>
struct Cp437Literal {
  // A throw in a constant evaluation is what makes a bad literal fail to compile.
  consteval Cp437Literal(const char (&source)[Size]) {
    const std::string_view text(source, Size - 1);
    for (std::size_t i = 0; i < text.size();) {
      const utf8::Decoded decoded = utf8::decodeFirst(text.substr(i));
      if (decoded.status != utf8::Status::Complete) {
        throw "not UTF-8";
      }
      const char32_t codePoint = decoded.codePoint;
      const auto byte = cp437::fromUnicode(codePoint);
      if (!byte) {
        throw "a character that code page 437 does not have";
      }
      bytes[count++] = static_cast<char>(*byte);
      i += decoded.length;
    }
  }

  char bytes[Size]{};
  std::size_t count = 0;
};

}  // namespace detail

// The bytes live in the template argument, which lasts as long as the program.
template <detail::Cp437Literal Text>
consteval std::string_view operator""_cp437() {
  return {Text.bytes, Text.count};
}

}  // namespace tally
