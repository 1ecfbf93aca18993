// Brings a terminal up to date with the grid the program drew: it remembers what it last
// sent and where it left the terminal's cursor and colours, and sends only the difference.
// The terminal is expected in the modes TerminalModes sets: no output processing (a line feed
// only moves down), autowrap off, and at least 80 columns and 25 rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/grid.h"

namespace tally {

// Whether two cells look the same on a terminal: blanks differ only by their background.
bool looksSame(const Cell& a, const Cell& b);

class Presenter {
 public:
  // The bytes that make the terminal show `wanted`. While `showCursor` is set the cursor is
  // shown at `cursorRow`, `cursorColumn` (column 81, just past the row, shows at column 80);
  // otherwise it is hidden. The first frame, and the first after invalidate(), clears the
  // terminal and sends every cell.
  std::string render(const Grid& wanted, int cursorRow, int cursorColumn, bool showCursor);

  // Forgets what the terminal shows, after it was resized or written to by someone else.
  void invalidate();

 private:
  struct Style {
    std::uint8_t fg = colours::Grey;
    std::uint8_t bg = colours::Black;
    bool blink = false;
    friend bool operator==(const Style&, const Style&) = default;
  };
  static Style styleOf(const Cell& cell) { return Style{cell.fg, cell.bg, cell.blink}; }

  void repaintRow(std::string& out, const Grid& wanted, int row);
  void writeCell(std::string& out, const Cell& cell);
  void setStyle(std::string& out, Style style);
  // The shortest bytes that move the cursor from where it is to `row`, `column`.
  std::string moveSequence(int row, int column) const;
  void moveTo(std::string& out, int row, int column);
  std::size_t rewriteCost(const Grid& wanted, int row, int fromColumn, int toColumn) const;

  Grid shown_;
  bool shownValid_ = false;
  // The terminal's cursor; 0 where it is not known (before the first frame, or the column
  // after a write into the last column, which terminals handle differently).
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  Style style_;
  bool styleKnown_ = false;
  // Whether the terminal shows its cursor; nothing while that is not known.
  std::optional<bool> cursorShown_;
};

}  // namespace tally
