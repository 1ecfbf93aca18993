#include "core/user_text.h"

#include "base/cp437.h"
#include "base/utf8.h"

namespace tally {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr char NoCodePageForm = '?';

// A character beyond ASCII becomes a printable byte only: the code page's glyphs for the
// control codes (a smiling face for 1, an arrow for 26...) would turn into line ends and
// ends of file in the field reading.
char cp437Form(char32_t codePoint) {
  const auto byte = cp437::fromUnicode(codePoint);
  if (!byte || *byte < 0x80) {
    return NoCodePageForm;
  }
  return static_cast<char>(*byte);
}

}  // namespace

std::string userTextToCp437(std::string_view text) {
  // Plain ASCII is valid UTF-8 and comes through unchanged.
  if (!utf8::isValid(text)) {
    return std::string(text);
  }
  if (text.starts_with(ByteOrderMark)) {
    text.remove_prefix(ByteOrderMark.size());
  }
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const utf8::Decoded decoded = utf8::decodeFirst(text);
    out +=
        decoded.length == 1 ? static_cast<char>(decoded.codePoint) : cp437Form(decoded.codePoint);
    text.remove_prefix(decoded.length);
  }
  return out;
}

std::string blankControlCharacters(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
      ch = ' ';
    }
  }
  return out;
}

}  // namespace tally
