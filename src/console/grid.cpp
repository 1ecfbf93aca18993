#include "console/grid.h"

#include <algorithm>

namespace tally {

void Grid::scrollUp(const Cell& blank) {
  std::copy(cells_.begin() + ScreenColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - ScreenColumns, cells_.end(), blank);
}

std::string Grid::rowText(int row) const {
  std::string text(ScreenColumns, ' ');
  for (int column = 1; column <= ScreenColumns; ++column) {
    text[static_cast<std::size_t>(column - 1)] = static_cast<char>(at(row, column).ch);
  }
  return text;
}

}  // namespace tally
