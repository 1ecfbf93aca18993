// How many days apart a statement row and a register document may be dated and still match.
#pragma once

namespace tally::statement {

inline constexpr int DefaultWindowDays = 4;
// Wider than two weeks, rows of one amount meet documents of another month.
inline constexpr int LongestWindowDays = 14;

}  // namespace tally::statement
