#include "export/printable_text.h"

#include "base/ascii.h"
#include "base/utf8.h"

namespace tally {

std::string printableText(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\\') {
      out += "\\\\";
      ++at;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += ascii::hexByte("\\x", byte);
      ++at;
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++at;
    } else if (const utf8::Decoded decoded = utf8::decodeFirst(text.substr(at));
               decoded.status != utf8::Status::Complete || decoded.codePoint < 0xA0) {
      // Not UTF-8, or a C1 control written as UTF-8 (U+0080 to U+009F): byte by byte.
      const std::size_t count = decoded.status == utf8::Status::Complete ? decoded.length : 1;
      for (std::size_t i = 0; i < count; ++i) {
        out += ascii::hexByte("\\x", static_cast<unsigned char>(text[at + i]));
      }
      at += count;
    } else {
      out += text.substr(at, decoded.length);
      at += decoded.length;
    }
  }
  return out;
}

}  // namespace tally
