// Control characters of text from outside, shown escaped.
#include "base/text_escape.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "base/ascii.h"
#include "base/buffered_output.h"

namespace tally {

namespace {

// The bytes that may start something to escape: a control byte, or the lead byte of a C1
// control. Most text has none, and a table look is the cheapest test of a byte.
constexpr std::array<bool, 256> MayStartAnEscape = [] {
  std::array<bool, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    table[byte] = ascii::isControl(static_cast<unsigned char>(byte)) || byte == 0xc2;
  }
  return table;
}();

// Whether any of the eight bytes of `word` may start an escape: a byte below 0x20, 0x7f or
// 0xc2. Testing eight bytes at once passes over plain text several times faster.
constexpr bool anyMayStartAnEscape(std::uint64_t word) {
  constexpr std::uint64_t Ones = 0x0101010101010101;
  constexpr std::uint64_t Highs = 0x8080808080808080;
  const auto hasZeroByte = [](std::uint64_t bytes) {
    return ((bytes - Ones) & ~bytes & Highs) != 0;
  };
  const bool below20 = ((word - Ones * 0x20) & ~word & Highs) != 0;
  return below20 || hasZeroByte(word ^ (Ones * 0x7f)) || hasZeroByte(word ^ (Ones * 0xc2));
}

// The eight bytes of `text` from `at` on, as one word.
std::uint64_t wordAt(std::string_view text, std::size_t at) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// The one loop of both outputs: plain runs of the text are added whole.
template <typename Output>
void appendEscapedTo(Output& out, std::string_view text) {
  std::size_t plain = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    while (at + sizeof(std::uint64_t) <= text.size() && !anyMayStartAnEscape(wordAt(text, at))) {
      at += sizeof(std::uint64_t);
    }
    if (at == text.size()) {
      break;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    if (!MayStartAnEscape[byte]) {
      continue;
    }
    const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0u;
    const bool control = ascii::isControl(byte);
    const bool c1Control = byte == 0xc2 && next >= 0x80 && next <= 0x9f;
    if (!control && !c1Control) {
      continue;
    }
    out.append(text.substr(plain, at - plain));
    if (control) {
      out.append(ascii::hexByte("\\x", byte));
    } else {
      out.append(ascii::hexByte("\\u00", next));
      ++at;
    }
    plain = at + 1;
  }
  out.append(text.substr(plain));
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
  appendEscapedTo(out, text);
}

void appendEscaped(BufferedOutput& out, std::string_view text) {
  appendEscapedTo(out, text);
}

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscaped(out, text);
  return out;
}

}  // namespace tally
