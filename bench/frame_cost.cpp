#include "frame_cost.h"

#include <string>

#include "base/cp437.h"

namespace tally::bench {

namespace {

std::size_t digits(int value) {
  return value >= 10 ? 2 : 1;
}

struct Style {
  int fg = -1;
  int bg = -1;
  bool blink = false;
};

// "ESC [ codes m" for the attributes that differ from `from`; 2-digit colour codes.
std::size_t colourChangeBytes(const Style& from, const Style& to) {
  std::size_t codes = 0;
  std::size_t count = 0;
  if (from.fg != to.fg) {
    codes += 2;
    ++count;
  }
  if (from.bg != to.bg) {
    codes += 2;
    ++count;
  }
  if (from.blink != to.blink) {
    codes += to.blink ? 1 : 2;
    ++count;
  }
  return count == 0 ? 0 : 3 + codes + (count - 1);
}

}  // namespace

std::size_t leastBytesForFrame(const Grid& grid) {
  constexpr std::size_t ClearScreen = 4;  // ESC [ 2 J
  std::size_t bytes = ClearScreen;
  Style current;
  for (int row = 1; row <= ScreenRows; ++row) {
    bool moved = false;
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell& cell = grid.at(row, column);
      const bool visible = cell.ch != ' ' || cell.bg != 0;
      if (!visible) {
        continue;
      }
      if (!moved) {
        bytes += 4 + digits(row) + digits(column);  // ESC [ r ; c H
        moved = true;
      }
      const Style wanted{cell.fg, cell.bg, cell.blink};
      bytes += colourChangeBytes(current, wanted);
      current = wanted;
      std::string text;
      cp437::appendCharacter(text, cell.ch);
      bytes += text.size();
    }
  }
  return bytes;
}

}  // namespace tally::bench
