// Code page 437 text written in the source as the characters it shows: "╔═╗"_cp437 is the
// three bytes C9 CD BB, turned at compile time. A character the code page does not have, or
// bytes that are not UTF-8, stop the build.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/cp437.h"

namespace tally {

namespace detail {

template <std::size_t Size>
struct Cp437Literal {
  // A throw in a constant evaluation is what makes a bad literal fail to compile.
  consteval Cp437Literal(const char (&utf8)[Size]) {
    for (std::size_t i = 0; i + 1 < Size;) {
      const auto lead = static_cast<unsigned char>(utf8[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (i + length >= Size || (lead >= 0x80 && lead < 0xC0)) {
        throw "not UTF-8";
      }
      char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80) {
          throw "not UTF-8";
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
      }
      const auto byte = cp437::fromUnicode(codePoint);
      if (!byte) {
        throw "a character that code page 437 does not have";
      }
      bytes[count++] = static_cast<char>(*byte);
      i += length;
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
