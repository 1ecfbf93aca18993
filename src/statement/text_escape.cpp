#include "statement/text_escape.h"

#include <cstdio>

namespace tally::statement {

namespace {

std::string hexEscape(std::string_view prefix, unsigned value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02x", value & 0xffu);
  return std::string(prefix) + digits;
}

bool isControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7f;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

}  // namespace

std::string escapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (isControl(byte)) {
      out += hexEscape("\\x", byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> unescapeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t at = 0; at < field.size(); ++at) {
    const char c = field[at];
    if (isControl(static_cast<unsigned char>(c))) {
      return std::nullopt;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++at == field.size()) {
      return std::nullopt;
    }
    switch (field[at]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        if (at + 2 >= field.size()) {
          return std::nullopt;
        }
        const int high = hexDigit(field[at + 1]);
        const int low = hexDigit(field[at + 2]);
        if (high < 0 || low < 0) {
          return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        at += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0u;
    if (isControl(byte)) {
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
