// Small helpers for stating and checking what a screen shows: rows built from texts at their
// columns, trimmed rows, and the colours of a run of cells.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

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

// Every row of the screen, trimmed; rows not named are empty.
void expectScreen(const Grid& screen, const std::map<int, std::string>& rows);
void expectScreen(const SessionParts& f, const std::map<int, std::string>& rows);

}  // namespace tally::test
