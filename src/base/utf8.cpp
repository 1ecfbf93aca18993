#include "base/utf8.h"

namespace tally::utf8 {

namespace {

// The bytes a character has after its lead byte, and the range of the first of them: the
// ranges refuse overlong forms, surrogates and code points past U+10FFFF at the first byte
// that shows them. 0 for a byte that begins no character.
struct Lead {
  std::size_t continuations = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

Lead leadOf(unsigned char byte) {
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

}  // namespace

void append(std::string& out, char32_t codePoint) {
  const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
  if (codePoint < 0x80) {
    byte(codePoint);
  } else if (codePoint < 0x800) {
    byte(0xC0 | (codePoint >> 6));
    byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    byte(0xE0 | (codePoint >> 12));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  } else {
    byte(0xF0 | (codePoint >> 18));
    byte(0x80 | ((codePoint >> 12) & 0x3F));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  }
}

Decoded decodeFirst(std::string_view text) {
  const auto first = static_cast<unsigned char>(text.front());
  if (first < 0x80) {
    return {Status::Complete, first, 1};
  }
  const Lead lead = leadOf(first);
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

bool isValid(std::string_view text) {
  while (!text.empty()) {
    const Decoded decoded = decodeFirst(text);
    if (decoded.status != Status::Complete) {
      return false;
    }
    text.remove_prefix(decoded.length);
  }
  return true;
}

}  // namespace tally::utf8
