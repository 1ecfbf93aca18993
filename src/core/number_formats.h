// Numbers as the program shows, stores and reads them: rounding to cents, the formats with
// "#" digit positions, the plain number text, and the numeric value of a typed text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tally {

inline constexpr std::string_view MoneyFormat = "$#####.##";

// floor(x * 100 + 0.5) / 100 computed in double precision, stored in single precision.
float roundToCents(float amount);

// A double in single precision; beyond the largest single it is an infinity.
float toSingle(double value);
// The nearest whole number, a half to the even neighbour (2.5 is 2, 3.5 is 4).
double roundHalfToEven(double value);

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

// The number at the start of a text: blanks, tabs and line feeds are skipped wherever they
// stand; a sign, digits, a point and an exponent (E or D) are read up to the first other
// character; &H and &O (or & and a digit) begin unsigned hexadecimal and octal numbers; no
// number gives 0. A value beyond the range of a double is an infinity: convert with toSingle.
double numericValue(std::string_view text);

// How an amount changes the running total it is booked against. AddsSize adds the amount's
// size, as a total of the sizes of many amounts does.
enum class AmountEffect { Adds, Subtracts, AddsSize };
struct BookedTotal {
  float total;
  AmountEffect effect;
};
// The total once `amount` is booked against it, in single precision (an infinity beyond the
// largest single).
float afterBooking(const BookedTotal& booked, float amount);

// How a typed line is taken as the answer to one field of the prompt convention.
enum class AnswerError { None, RedoFromStart, Overflow };

struct NumberAnswer {
  AnswerError error = AnswerError::None;
  float value = 0;
};
// A number field: one number and nothing after it (blanks ignored); empty is 0. A lone
// point is 0; a lone sign, or &H without digits, is no number. A value beyond the largest
// single is an overflow; any other is the nearest single.
NumberAnswer parseNumberAnswer(std::string_view line);
// A whole-number field: a number field rounded to the nearest whole number (halves to even),
// an overflow outside -32768 to 32767.
NumberAnswer parseWholeNumberAnswer(std::string_view line);

struct TextAnswer {
  AnswerError error = AnswerError::None;
  std::string value;
};
// A text field: leading blanks dropped; a quoted answer runs to the next quote; otherwise to
// the end of the line with trailing blanks dropped; a comma after the text is refused.
TextAnswer parseTextAnswer(std::string_view line);

}  // namespace tally
