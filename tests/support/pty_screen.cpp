#include "support/pty_screen.h"

#include <charconv>

#include "base/cp437.h"

namespace tally::test {

int screenColour(int ansiColour) {
  // Red and blue change places, and so do cyan and brown (yellow).
  constexpr int Screen[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return Screen[ansiColour & 7];
}

namespace {

std::vector<int> numbers(std::string_view parameters) {
  std::vector<int> values;
  while (true) {
    const std::size_t end = std::min(parameters.find(';'), parameters.size());
    int value = -1;  // left out
    if (end > 0) {
      std::from_chars(parameters.data(), parameters.data() + end, value);
    }
    values.push_back(value);
    if (end == parameters.size()) {
      return values;
    }
    parameters.remove_prefix(end + 1);
  }
}

int orOne(const std::vector<int>& values, std::size_t index) {
  return index < values.size() && values[index] > 0 ? values[index] : 1;
}

int utf8Length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

char32_t decodeUtf8(std::string_view bytes) {
  auto lead = static_cast<unsigned char>(bytes[0]);
  char32_t value = bytes.size() == 2   ? (lead & 0x1Fu)
                   : bytes.size() == 3 ? (lead & 0x0Fu)
                                       : (lead & 0x07u);
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    value = (value << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
  }
  return value;
}

}  // namespace

ScreenReplay::ScreenReplay() {
  grid_.fill(Unknown);
}

void ScreenReplay::error(std::string text) {
  errors_.push_back(std::move(text));
}

void ScreenReplay::feed(std::string_view bytes) {
  for (char byteChar : bytes) {
    const auto byte = static_cast<unsigned char>(byteChar);
    if (!pending_.empty() && pending_[0] == '\x1b') {
      pending_.push_back(byteChar);
      if (pending_.size() == 2) {
        if (byte != '[') {
          error("escape without [: " + pending_.substr(1));
          pending_.clear();
        }
      } else if (byte >= 0x40 && byte <= 0x7E) {
        const std::string body = pending_.substr(2, pending_.size() - 3);
        pending_.clear();
        sequence(body, static_cast<char>(byte));
      }
      continue;
    }
    if (!pending_.empty()) {
      pending_.push_back(byteChar);
      if (pending_.size() ==
          static_cast<std::size_t>(utf8Length(static_cast<unsigned char>(pending_[0])))) {
        const char32_t codePoint = decodeUtf8(pending_);
        pending_.clear();
        if (const auto ch = cp437::fromUnicode(codePoint)) {
          put(*ch);
        } else {
          error("a character outside code page 437");
        }
      }
      continue;
    }
    if (byte == 0x1b || byte >= 0x80) {
      pending_.push_back(byteChar);
    } else if (byte < 0x20 || byte == 0x7F) {
      control(byte);
    } else {
      put(byte);
    }
  }
}

void ScreenReplay::control(unsigned char byte) {
  switch (byte) {
    case '\a':
      ++bells_;
      break;
    case '\r':
      column_ = 1;
      break;
    case '\n':
      if (row_ == ScreenRows) {
        error("line feed on the last row scrolls the screen");
      } else {
        ++row_;
      }
      break;
    case '\b':
      if (column_ <= 1) {
        error("backspace from an unknown or the first column");
      } else {
        --column_;
      }
      break;
    default:
      error("control byte " + std::to_string(byte));
  }
}

void ScreenReplay::put(unsigned char ch) {
  if (column_ == 0 || column_ > ScreenColumns) {
    error("write past column 80");
    return;
  }
  if (pen_.fg == Unknown.fg || pen_.bg == Unknown.bg) {
    error("write in the terminal's default colours");
  }
  Cell cell = pen_;
  cell.ch = ch;
  grid_.at(row_, column_) = cell;
  // With autowrap off the cursor stays in the terminal's last column, 80 or beyond.
  column_ = column_ == ScreenColumns ? 0 : column_ + 1;
}

void ScreenReplay::sequence(std::string_view parameters, char final) {
  if (!parameters.empty() && parameters[0] == '?') {
    const bool set = final == 'h';
    if (final != 'h' && final != 'l') {
      error("unknown private sequence");
    } else if (parameters == "?25") {
      cursorVisible_ = set;
    } else if (parameters == "?7") {
      autowrap_ = set;
    } else if (parameters == "?1049") {
      alternateScreen_ = set;
      grid_.fill(Unknown);
    } else {
      error("unknown mode " + std::string(parameters));
    }
    return;
  }
  const std::vector<int> values = numbers(parameters);
  const auto moveTo = [this](int row, int column) {
    if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) {
      error("cursor moved off the screen");
    }
    row_ = row;
    column_ = column;
  };
  switch (final) {
    case 'H':
      moveTo(orOne(values, 0), orOne(values, 1));
      break;
    case 'G':
      moveTo(row_, orOne(values, 0));
      break;
    case 'C':
    case 'D':
      if (column_ == 0) {
        error("relative move from an unknown column");
      }
      moveTo(row_, column_ + (final == 'C' ? 1 : -1) * orOne(values, 0));
      break;
    case 'A':
    case 'B':
      if (column_ == 0) {
        error("vertical move from an unknown column");
      }
      moveTo(row_ + (final == 'B' ? 1 : -1) * orOne(values, 0), column_);
      break;
    case 'J':
      if (parameters != "2") {
        error("erase other than the whole screen");
      }
      // Terminals erase in the current colours (background colour erase).
      grid_.fill(pen_ == Unknown ? Unknown : Cell{' ', pen_.fg, pen_.bg, false});
      break;
    case 'm':
      selectGraphicRendition(parameters);
      break;
    default:
      error(std::string("unknown sequence ") + std::string(parameters) + final);
  }
}

void ScreenReplay::selectGraphicRendition(std::string_view parameters) {
  for (int code : numbers(parameters)) {
    if (code == 0 || code == -1) {
      pen_ = Unknown;  // the terminal's own colours, which may be anything
    } else if (code == 5) {
      pen_.blink = true;
    } else if (code == 25) {
      pen_.blink = false;
    } else if (code >= 30 && code <= 37) {
      pen_.fg = static_cast<std::uint8_t>(screenColour(code - 30));
    } else if (code >= 90 && code <= 97) {
      pen_.fg = static_cast<std::uint8_t>(8 + screenColour(code - 90));
    } else if (code >= 40 && code <= 47) {
      pen_.bg = static_cast<std::uint8_t>(screenColour(code - 40));
    } else {
      error("unknown colour code " + std::to_string(code));
    }
  }
}

}  // namespace tally::test
