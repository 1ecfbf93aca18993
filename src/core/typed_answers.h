// Numbers and texts as the user types them: the numeric value of a text, and a typed line
// taken as the answer to one field of the prompt convention.
#pragma once

#include <string>
#include <string_view>

namespace tally {

// The number at the start of a text: blanks, tabs and line feeds are skipped wherever they
// stand; a sign, digits, a point and an exponent (E or D) are read up to the first other
// character; &H and &O (or & and a digit) begin unsigned hexadecimal and octal numbers; no
// number gives 0. A value beyond the range of a double is an infinity: convert with toSingle.
double numericValue(std::string_view text);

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
