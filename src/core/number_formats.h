// Numbers as the program shows and stores them: the formats with "#" digit positions and the
// plain number text.
#pragma once

#include <string>
#include <string_view>

namespace tally {

inline constexpr std::string_view MoneyFormat = "$#####.##";

// Writes `value` right-aligned in the digit positions of `pattern` ("######", "$#####.##",
// "####.##", "##. " ...), rounded to its decimals, a half away from zero. Only the first
// digit field is filled; every other character is written unchanged. A value that does not
// fit is written as "%" and all its whole digits (at most 39 for a single); an infinity or a
// NaN fills the field with "%INF", "%-INF" or "%NAN". A value that rounds to zero has no sign.
std::string formatNumber(std::string_view pattern, float value);
inline std::string moneyText(float value) {
  return formatNumber(MoneyFormat, value);
}

// The plain number format: a blank (or "-"), then at most 7 significant digits, no trailing
// zeros, no "0" before the point (" .5"), exponent form from 1E+07 up and below .01
// (" 1E+07", " 5E-03"). An infinity is " INF" or "-INF", a NaN " NAN".
std::string plainNumber(float value);
// The number text of the data files: the plain number without its leading blank.
std::string numberText(float value);

}  // namespace tally
