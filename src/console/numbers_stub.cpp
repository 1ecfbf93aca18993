// TEMPORARY: a minimal number text and numeric value for building the file modules alone.
// The real number module replaces this file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/numbers.h"

namespace tally {

std::string numberText(float value) {
  if (value == 0) {
    return "0";
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  std::string text = buffer;
  if (text.starts_with("0.")) {
    text.erase(0, 1);
  } else if (text.starts_with("-0.")) {
    text.erase(1, 1);
  }
  return text;
}

double numericValue(std::string_view text) {
  std::string number;
  bool hasExponent = false;
  for (const char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\n') {
      continue;
    }
    const bool sign = (ch == '-' || ch == '+') && (number.empty() || number.back() == 'E');
    const bool digitOrPoint = (ch >= '0' && ch <= '9') || ch == '.';
    const bool exponent =
        (ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd') && !hasExponent && !number.empty();
    if (sign || digitOrPoint) {
      number += ch;
    } else if (exponent) {
      number += 'E';
      hasExponent = true;
    } else {
      break;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace tally
