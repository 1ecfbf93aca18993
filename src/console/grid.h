// The 25x80 cell grid that every console draws into.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/colour.h"

namespace tally {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;

// One character cell: a code page 437 character, a foreground of 0 to 15, a background of
// 0 to 7 and the blink attribute (a foreground of 16 to 31 on the screens' side).
struct Cell {
  unsigned char ch = ' ';
  std::uint8_t fg = colours::Grey;
  std::uint8_t bg = colours::Black;
  bool blink = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Grid {
 public:
  // Rows and columns count from 1, row first.
  Cell& at(int row, int column) { return cells_[index(row, column)]; }
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }

  void fill(const Cell& blank) { cells_.fill(blank); }
  // Moves every row up by one and blanks the last row.
  void scrollUp(const Cell& blank);
  // The characters of one row as code page 437 bytes, 80 of them.
  std::string rowText(int row) const;

  friend bool operator==(const Grid&, const Grid&) = default;

 private:
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * ScreenColumns + (column - 1));
  }
  std::array<Cell, ScreenRows * ScreenColumns> cells_{};
};

}  // namespace tally
