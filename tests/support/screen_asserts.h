// Small helpers for stating and checking what a screen shows: rows built from texts at their
// columns, trimmed rows, the colours of a run of cells, and the colours of a whole screen.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "console/colour.h"
#include "console/grid.h"
#include "support/session_fixture.h"

namespace tally::test {

// `text` starting at `column`: the blanks before it, none after.
std::string at(int column, std::string_view text);
// An 80-column row with each text starting at its column.
std::string rowWith(std::initializer_list<std::pair<int, std::string_view>> texts);

// A row (1 to 25) with its trailing blanks dropped.
std::string trimmedRow(const Grid& screen, int row);
// `length` characters of a row from `column`.
std::string textAt(const Grid& screen, int row, int column, std::size_t length);

// Every cell of `row` from `firstColumn` to `lastColumn` is in `fg` on `bg`, blinking or not.
void expectColours(const Grid& screen, int row, int firstColumn, int lastColumn, int fg, int bg,
                   bool blink = false);
void expectColours(const SessionParts& f, int row, int firstColumn, int lastColumn, int fg, int bg,
                   bool blink = false);

// The colours of a whole screen, one character a cell: a mask of up to 25 rows of up to 80
// characters, from row 1 and column 1. Cells the mask does not reach are '.'. Each character
// stands for the colour the legend gives it:
//   .  normal (grey on black)     B  banner (white on blue)     T  title (black on green)
//   A  alert (white on red)       L  label (light cyan on black)
//   D  dim label (cyan on black)  H  hint (light cyan on blue)  C  confirm (white on green)
//   F  figure (light red on black)                              M  menu prompt (blinking red
//                                                                  on grey)
// and `more` adds characters of the test's own. A failure shows the mask rows that differ.
using ColourLegend = std::map<char, Colour>;
void expectColourMask(const Grid& screen, std::initializer_list<std::string_view> mask,
                      const ColourLegend& more = {});
void expectColourMask(const SessionParts& f, std::initializer_list<std::string_view> mask,
                      const ColourLegend& more = {});

// Every row of the screen, trimmed; rows not named are empty.
void expectScreen(const Grid& screen, const std::map<int, std::string>& rows);
void expectScreen(const SessionParts& f, const std::map<int, std::string>& rows);

}  // namespace tally::test
