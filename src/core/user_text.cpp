#include "core/user_text.h"

#include "base/cp437.h"

namespace tally {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr char NoCodePageForm = '?';

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

// The code point of the UTF-8 sequence at `text[at]` and its length; nothing when no valid
// sequence starts there (overlong forms, surrogates and values past U+10FFFF are not valid).
std::optional<Decoded> decodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    return Decoded{lead, 1};
  }
  std::size_t length = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) {
    return std::nullopt;
  }
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[at + k]);
    if (!isContinuation(byte)) {
      return std::nullopt;
    }
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < lowest || codePoint > 0x10FFFF || surrogate) {
    return std::nullopt;
  }
  return Decoded{codePoint, length};
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = decodeAt(text, at);
    if (!decoded) {
      return false;
    }
    at += decoded->length;
  }
  return true;
}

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
  if (!isValidUtf8(text)) {
    return std::string(text);
  }
  if (text.starts_with(ByteOrderMark)) {
    text.remove_prefix(ByteOrderMark.size());
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = *decodeAt(text, at);
    out +=
        decoded.length == 1 ? static_cast<char>(decoded.codePoint) : cp437Form(decoded.codePoint);
    at += decoded.length;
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
