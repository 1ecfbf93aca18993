#include "console/cp437.h"
#include "console/screen_ops.h"

namespace tally {

namespace {

// The length of the UTF-8 sequence a lead byte begins, 0 when it begins none.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  return 0;
}

// A text with characters beyond ASCII that all form valid UTF-8 sequences is taken as UTF-8;
// anything else is taken as code page 437 bytes.
bool isUtf8Text(std::string_view text) {
  bool multiByte = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = sequenceLength(lead);
    if (length == 0 || i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    multiByte = true;
    i += length;
  }
  return multiByte;
}

std::string utf8ToCp437(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : sequenceLength(lead);
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    if (codePoint < 0x80) {
      out += static_cast<char>(codePoint);
    } else if (const auto byte = cp437::fromUnicode(codePoint)) {
      out += static_cast<char>(*byte);
    } else {
      out += '?';
    }
  }
  return out;
}

void typeText(Console& console, std::string_view text) {
  constexpr char EndOfFile = 26;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == EndOfFile) {
      break;
    }
    if (ch == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      console.endLine();
    } else if (ch == '\n') {
      console.endLine();
    } else if (ch == '\t') {
      do {
        console.putCharacter(' ');
      } while ((console.column() - 1) % 8 != 0 && console.column() <= ScreenColumns);
    } else if (static_cast<unsigned char>(ch) >= 32) {
      console.putCharacter(static_cast<unsigned char>(ch));
    }
  }
}

}  // namespace

void showText(Console& console, std::string_view text) {
  if (isUtf8Text(text)) {
    typeText(console, utf8ToCp437(text));
  } else {
    typeText(console, text);
  }
}

}  // namespace tally
