#include "support/screen_asserts.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/palette.h"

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

void expectColours(const Grid& screen, int row, int firstColumn, int lastColumn, Colour colour) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    const Cell& cell = screen.at(row, column);
    EXPECT_EQ(cell.fg, colour.foreground) << "row " << row << " column " << column;
    EXPECT_EQ(cell.bg, colour.background) << "row " << row << " column " << column;
    EXPECT_EQ(cell.blink, colour.blinking) << "row " << row << " column " << column;
  }
}

void expectColours(const SessionParts& f, int row, int firstColumn, int lastColumn, Colour colour) {
  expectColours(f.console.grid(), row, firstColumn, lastColumn, colour);
}

namespace {

ColourLegend legendWith(const ColourLegend& more) {
  ColourLegend legend = {
      {'.', palette::Normal},     {'B', palette::Banner},  {'T', palette::Title},
      {'A', palette::Alert},      {'L', palette::Label},   {'D', palette::DimLabel},
      {'H', palette::Hint},       {'C', palette::Confirm}, {'F', palette::Figure},
      {'M', palette::MenuPrompt},
  };
  for (const auto& [mark, colour] : more) {
    legend[mark] = colour;
  }
  return legend;
}

Colour colourOf(const Cell& cell) {
  return Colour{cell.fg, cell.bg, cell.blink};
}

// The mask character of a cell, '?' for a colour the legend does not name.
char markOf(const ColourLegend& legend, const Cell& cell) {
  for (const auto& [mark, colour] : legend) {
    if (colour == colourOf(cell)) {
      return mark;
    }
  }
  return '?';
}

}  // namespace

void expectColourMask(const Grid& screen, std::initializer_list<std::string_view> mask,
                      const ColourLegend& more) {
  ASSERT_LE(mask.size(), static_cast<std::size_t>(ScreenRows));
  const ColourLegend legend = legendWith(more);
  std::vector<std::string_view> rows(mask);
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string wanted(ScreenColumns, '.');
    if (static_cast<std::size_t>(row) <= rows.size()) {
      const std::string_view given = rows[static_cast<std::size_t>(row - 1)];
      ASSERT_LE(given.size(), static_cast<std::size_t>(ScreenColumns)) << "mask row " << row;
      wanted.replace(0, given.size(), given);
    }
    std::string shown;
    bool same = true;
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      const char mark = wanted[static_cast<std::size_t>(column - 1)];
      const auto named = legend.find(mark);
      ASSERT_NE(named, legend.end()) << "mask row " << row << ": no colour for '" << mark << "'";
      same = same && named->second == colourOf(cell);
      shown += markOf(legend, cell);
    }
    EXPECT_TRUE(same) << "row " << row << " colours\n  wanted " << wanted << "\n  shown  " << shown;
  }
}

void expectColourMask(const SessionParts& f, std::initializer_list<std::string_view> mask,
                      const ColourLegend& more) {
  expectColourMask(f.console.grid(), mask, more);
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
