#include "statement/text_escape.h"

#include <cstdio>

#include "base/ascii.h"

namespace tally::statement {

namespace {

std::string hexEscape(std::string_view prefix, unsigned value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02x", value & 0xffu);
  return std::string(prefix) + digits;
}

}  // namespace

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0u;
    if (ascii::isControl(byte)) {
      out += hexEscape("\\x", byte);
    } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
      out += hexEscape("\\u00", next);
      ++at;
    } else {
      out += text[at];
    }
  }
  return out;
}

}  // namespace tally::statement
