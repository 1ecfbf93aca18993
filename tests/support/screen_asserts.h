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

// The colours of the cells as the tests name them: a foreground on a background.
inline constexpr Colour BlackOnGreen{colours::Black, colours::Green};
inline constexpr Colour BlackOnGrey{colours::Black, colours::Grey};
inline constexpr Colour BlackOnRed{colours::Black, colours::Red};
inline constexpr Colour CyanOnBlack{colours::Cyan, colours::Black};
inline constexpr Colour DarkGreyOnCyan{colours::DarkGrey, colours::Cyan};
inline constexpr Colour GreenOnBlack{colours::Green, colours::Black};
inline constexpr Colour GreyOnBlack{colours::Grey, colours::Black};
inline constexpr Colour LightCyanOnBlack{colours::LightCyan, colours::Black};
inline constexpr Colour LightCyanOnBlue{colours::LightCyan, colours::Blue};
inline constexpr Colour LightGreenOnBlack{colours::LightGreen, colours::Black};
inline constexpr Colour LightMagentaOnBlack{colours::LightMagenta, colours::Black};
inline constexpr Colour LightRedOnBlack{colours::LightRed, colours::Black};
inline constexpr Colour RedOnBlack{colours::Red, colours::Black};
inline constexpr Colour RedOnGrey{colours::Red, colours::Grey};
inline constexpr Colour RedOnGreyBlinking{colours::Red, colours::Grey, true};
inline constexpr Colour WhiteOnBlack{colours::White, colours::Black};
inline constexpr Colour WhiteOnBlue{colours::White, colours::Blue};
inline constexpr Colour WhiteOnBrown{colours::White, colours::Brown};
inline constexpr Colour WhiteOnGreen{colours::White, colours::Green};
inline constexpr Colour WhiteOnRed{colours::White, colours::Red};

// Every cell of `row` from `firstColumn` to `lastColumn` is in `colour`.
void expectColours(const Grid& screen, int row, int firstColumn, int lastColumn, Colour colour);
void expectColours(const SessionParts& f, int row, int firstColumn, int lastColumn, Colour colour);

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
