#include "console/console.h"

#include <algorithm>

namespace tally {

void Console::place(int row, int column) {
  row_ = std::clamp(row, 1, ScreenRows);
  column_ = std::clamp(column, 1, ScreenColumns);
}

void Console::setColor(int foreground, int background) {
  foreground_ = foreground & 31;
  background_ = background & 7;
}

Cell Console::blankCell() const {
  return Cell{' ', static_cast<std::uint8_t>(foreground_ & 15),
              static_cast<std::uint8_t>(background_), foreground_ >= BlinkingForeground};
}

void Console::newRow() {
  column_ = 1;
  if (row_ < ScreenRows) {
    ++row_;
  } else {
    grid_.scrollUp(blankCell());
  }
}

void Console::putCharacter(unsigned char ch) {
  // A character in column 80 leaves the cursor just past the row; the move to the next row
  // (and a scroll on the last row) waits for the next character, so a line that ends exactly
  // at column 80 takes one row, not two.
  if (column_ > ScreenColumns) {
    newRow();
  }
  Cell cell = blankCell();
  cell.ch = ch;
  grid_.at(row_, column_) = cell;
  ++column_;
}

void Console::backspace() {
  if (column_ > ScreenColumns) {
    column_ = ScreenColumns;
  } else if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = ScreenColumns;
  }
}

void Console::write(std::string_view text) {
  const auto room = static_cast<std::size_t>(ScreenColumns - column_ + 1);
  if (text.size() > room && column_ != 1) {
    newRow();
  }
  for (char ch : text) {
    putCharacter(static_cast<unsigned char>(ch));
  }
}

void Console::writeLine(std::string_view text) {
  write(text);
  endLine();
}

void Console::endLine() {
  newRow();
}

void Console::tab(int column) {
  column = std::clamp(column, 1, ScreenColumns);
  if (column_ > column) {
    newRow();
  }
  while (column_ < column) {
    putCharacter(' ');
  }
}

void Console::clear() {
  grid_.fill(blankCell());
  row_ = 1;
  column_ = 1;
}

}  // namespace tally
