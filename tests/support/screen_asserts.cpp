#include "support/screen_asserts.h"

#include <gtest/gtest.h>

namespace tally::test {

std::string at(int column, std::string_view text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

std::string rowWith(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::string row(ScreenColumns, ' ');
  for (const auto& [column, text] : texts) {
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  return row;
}

std::string trimmedRow(const Grid& screen, int row) {
  std::string text = screen.rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string textAt(const Grid& screen, int row, int column, std::size_t length) {
  return screen.rowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

void expectColours(const Grid& screen, int row, int firstColumn, int lastColumn, int fg, int bg,
                   bool blink) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    const Cell& cell = screen.at(row, column);
    EXPECT_EQ(cell.fg, fg) << "row " << row << " column " << column;
    EXPECT_EQ(cell.bg, bg) << "row " << row << " column " << column;
    EXPECT_EQ(cell.blink, blink) << "row " << row << " column " << column;
  }
}

void expectColours(const SessionParts& f, int row, int firstColumn, int lastColumn, int fg, int bg,
                   bool blink) {
  expectColours(f.console.grid(), row, firstColumn, lastColumn, fg, bg, blink);
}

void expectScreen(const Grid& screen, const std::map<int, std::string>& rows) {
  for (int row = 1; row <= ScreenRows; ++row) {
    const auto named = rows.find(row);
    EXPECT_EQ(trimmedRow(screen, row), named == rows.end() ? "" : named->second) << "row " << row;
  }
}

void expectScreen(const SessionParts& f, const std::map<int, std::string>& rows) {
  expectScreen(f.console.grid(), rows);
}

}  // namespace tally::test
