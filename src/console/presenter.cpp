#include "console/presenter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/cp437.h"

namespace tally {

namespace {

// Screen colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey) to the ANSI colour numbers, which order red, green and blue the other way.
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundCode(int colour) {
  // 30 to 37 for the eight dark colours, 90 to 97 for their bright forms.
  return (colour < 8 ? 30 : 90) + AnsiColour[static_cast<std::size_t>(colour & 7)];
}

int backgroundCode(int colour) {
  return 40 + AnsiColour[static_cast<std::size_t>(colour & 7)];
}

void appendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

// CSI with one optional number: the number is left out where it would be 1, the default.
std::string csi(int value, char final) {
  std::string sequence = "\x1b[";
  if (value != 1) {
    appendNumber(sequence, value);
  }
  sequence.push_back(final);
  return sequence;
}

std::size_t characterLength(unsigned char ch) {
  const char32_t codePoint = cp437::toUnicode(ch);
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3;
}

}  // namespace

bool looksSame(const Cell& a, const Cell& b) {
  if (cp437::isBlankGlyph(a.ch) && cp437::isBlankGlyph(b.ch)) {
    return a.bg == b.bg;
  }
  return a == b;
}

void Presenter::invalidate() {
  shownValid_ = false;
  cursorRow_ = 0;
  cursorColumn_ = 0;
  styleKnown_ = false;
  cursorShown_.reset();
}

std::string Presenter::render(const Grid& wanted, int cursorRow, int cursorColumn,
                              bool showCursor) {
  std::string out;
  // Hidden before drawing, so that it does not flicker across the screen (an optional that
  // holds nothing differs from both false and true: a cursor not known is set either way).
  if (!showCursor && cursorShown_ != false) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  if (!shownValid_) {
    // Reset every attribute a shell command may have left, then clear in 7 on 0.
    out += "\x1b[0;37;40m\x1b[2J";
    style_ = Style{};
    styleKnown_ = true;
    // The terminal now shows blanks in 7 on 0 (terminals erase in the current background), so
    // only the cells that differ from a blank screen are sent.
    shown_.fill(Cell{});
    shownValid_ = true;
  }
  for (int row = 1; row <= ScreenRows; ++row) {
    repaintRow(out, wanted, row);
  }
  if (showCursor) {
    moveTo(out, std::clamp(cursorRow, 1, ScreenRows), std::clamp(cursorColumn, 1, ScreenColumns));
    if (cursorShown_ != true) {
      out += "\x1b[?25h";
      cursorShown_ = true;
    }
  }
  return out;
}

void Presenter::repaintRow(std::string& out, const Grid& wanted, int row) {
  int first = 1;
  int last = ScreenColumns;
  if (shownValid_) {
    while (first <= ScreenColumns && looksSame(wanted.at(row, first), shown_.at(row, first))) {
      ++first;
    }
    if (first > ScreenColumns) {
      return;
    }
    while (looksSame(wanted.at(row, last), shown_.at(row, last))) {
      --last;
    }
  }
  moveTo(out, row, first);
  int column = first;
  while (column <= last) {
    if (shownValid_ && looksSame(wanted.at(row, column), shown_.at(row, column))) {
      // An unchanged stretch inside the row: jump over it when that is shorter.
      int next = column;
      while (looksSame(wanted.at(row, next), shown_.at(row, next))) {
        ++next;
      }
      if (moveSequence(row, next).size() < rewriteCost(wanted, row, column, next)) {
        moveTo(out, row, next);
        column = next;
        continue;
      }
    }
    writeCell(out, wanted.at(row, column));
    shown_.at(row, column) = wanted.at(row, column);
    ++column;
  }
}

std::size_t Presenter::rewriteCost(const Grid& wanted, int row, int fromColumn,
                                   int toColumn) const {
  std::size_t cost = 0;
  Style style = style_;
  for (int column = fromColumn; column < toColumn; ++column) {
    const Cell& cell = wanted.at(row, column);
    if (styleOf(cell) != style) {
      style = styleOf(cell);
      cost += 8;  // about one colour change
    }
    cost += characterLength(cell.ch);
  }
  return cost;
}

void Presenter::writeCell(std::string& out, const Cell& cell) {
  // A blank shows only its background: the colours already set serve for it when they have it.
  if (cp437::isBlankGlyph(cell.ch) && styleKnown_ && !style_.blink) {
    setStyle(out, Style{style_.fg, cell.bg, false});
  } else {
    setStyle(out, styleOf(cell));
  }
  cp437::appendCharacter(out, cell.ch);
  if (cursorColumn_ != 0) {
    ++cursorColumn_;
  }
  // With autowrap off the cursor stays on the last column of the terminal, which is column 80
  // or 81 depending on its width: from here on only moves that set the column are used.
  if (cursorColumn_ > ScreenColumns) {
    cursorColumn_ = 0;
  }
}

void Presenter::setStyle(std::string& out, Style style) {
  if (styleKnown_ && style == style_) {
    return;
  }
  std::string codes;
  const auto add = [&codes](int code) {
    if (!codes.empty()) {
      codes.push_back(';');
    }
    appendNumber(codes, code);
  };
  if (!styleKnown_) {
    add(0);
  }
  if (!styleKnown_ || style.fg != style_.fg) {
    add(foregroundCode(style.fg));
  }
  if (!styleKnown_ || style.bg != style_.bg) {
    add(backgroundCode(style.bg));
  }
  if (style.blink && (!styleKnown_ || !style_.blink)) {
    add(5);
  } else if (!style.blink && styleKnown_ && style_.blink) {
    add(25);
  }
  out += "\x1b[" + codes + "m";
  style_ = style;
  styleKnown_ = true;
}

std::string Presenter::moveSequence(int row, int column) const {
  if (row == cursorRow_ && column == cursorColumn_) {
    return {};
  }
  // Cursor position: "ESC [ row ; column H", with the ones left out.
  std::string best = "\x1b[";
  if (row != 1 || column != 1) {
    appendNumber(best, row);
    if (column != 1) {
      best.push_back(';');
      appendNumber(best, column);
    }
  }
  best.push_back('H');
  const auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) {
      best = std::move(candidate);
    }
  };
  if (cursorRow_ == row) {
    consider(column == 1 ? "\r" : csi(column, 'G'));  // carriage return, or column absolute
    if (cursorColumn_ != 0 && column > cursorColumn_) {
      consider(csi(column - cursorColumn_, 'C'));  // forward
    } else if (cursorColumn_ != 0 && column < cursorColumn_) {
      consider(column == cursorColumn_ - 1 ? "\b" : csi(cursorColumn_ - column, 'D'));
    }
  } else if (cursorRow_ != 0 && row > cursorRow_ && row - cursorRow_ <= 2 && column == 1) {
    // Carriage return and line feeds. The terminal has at least 25 rows and the cursor moves
    // down to row 25 at most, so a line feed here never scrolls.
    std::string down = "\r";
    down.append(static_cast<std::size_t>(row - cursorRow_), '\n');
    consider(std::move(down));
  } else if (cursorRow_ != 0 && cursorColumn_ == column) {
    if (row == cursorRow_ + 1) {
      consider("\n");  // a line feed keeps the column: output processing is off
    }
    consider(row > cursorRow_ ? csi(row - cursorRow_, 'B') : csi(cursorRow_ - row, 'A'));
  }
  return best;
}

void Presenter::moveTo(std::string& out, int row, int column) {
  out += moveSequence(row, column);
  cursorRow_ = row;
  cursorColumn_ = column;
}

}  // namespace tally
