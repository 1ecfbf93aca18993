#include "core/number_formats.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "base/ascii.h"

namespace tally {

namespace {

// Every finite single has at most 149 digits after the point and 112 significant digits, so
// these precisions give its exact decimal expansion.
constexpr int ExactFixedDecimals = 149;
constexpr int ExactSignificantDigits = 120;
constexpr int PlainDigits = 7;

// Adds one unit in the last place of a string of decimal digits; returns whether a carry
// came out of the first digit.
bool incrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

bool allZeros(std::string_view digits) {
  return digits.find_first_not_of('0') == digits.npos;
}

// The exact decimal expansion of a finite, non-negative single: whole digits ("0" below 1) and
// exactly ExactFixedDecimals digits after the point.
struct FixedExpansion {
  std::string whole;
  std::string fraction;
};

FixedExpansion exactFixed(float magnitude) {
  std::array<char, 256> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(magnitude),
                    std::chars_format::fixed, ExactFixedDecimals);
  if (result.ec != std::errc{}) {
    return {"0", std::string(ExactFixedDecimals, '0')};
  }
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const auto point = text.find('.');
  if (point == text.npos) {
    return {std::string(text), std::string(ExactFixedDecimals, '0')};
  }
  return {std::string(text.substr(0, point)), std::string(text.substr(point + 1))};
}

// The digit field of a pattern: "#" positions, then optionally the point and "#" decimals.
struct DigitField {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t positions = 0;
  bool point = false;
  std::size_t decimals = 0;
};

bool findDigitField(std::string_view pattern, DigitField& field) {
  std::size_t i = 0;
  while (i < pattern.size()) {
    const bool startsDecimals =
        pattern[i] == '.' && i + 1 < pattern.size() && pattern[i + 1] == '#';
    if (pattern[i] == '#' || startsDecimals) {
      break;
    }
    ++i;
  }
  if (i == pattern.size()) {
    return false;
  }
  field.begin = i;
  while (i < pattern.size() && pattern[i] == '#') {
    ++field.positions;
    ++i;
  }
  if (i < pattern.size() && pattern[i] == '.') {
    field.point = true;
    ++i;
    while (i < pattern.size() && pattern[i] == '#') {
      ++field.decimals;
      ++i;
    }
  }
  field.end = i;
  return true;
}

std::string fieldText(const DigitField& field, float value) {
  if (std::isnan(value)) {
    return "%NAN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "%-INF" : "%INF";
  }
  FixedExpansion exact = exactFixed(std::fabs(value));
  std::string whole = std::move(exact.whole);
  std::string decimals;
  if (field.decimals < exact.fraction.size()) {
    // The expansion is exact, so a next digit of 5 or more means at least a half: round the
    // size up, which is a half away from zero.
    const bool roundUp = exact.fraction[field.decimals] >= '5';
    std::string digits = whole + exact.fraction.substr(0, field.decimals);
    if (roundUp && incrementDigits(digits)) {
      digits.insert(digits.begin(), '1');
    }
    const std::size_t wholeLength = digits.size() - field.decimals;
    whole = digits.substr(0, wholeLength);
    decimals = digits.substr(wholeLength);
  } else {
    decimals = exact.fraction + std::string(field.decimals - exact.fraction.size(), '0');
  }

  const bool negative = value < 0 && !(allZeros(whole) && allZeros(decimals));
  const std::string sign = negative ? "-" : "";
  const std::string tail = field.point ? "." + decimals : "";
  if (sign.size() + whole.size() <= field.positions) {
    return std::string(field.positions - sign.size() - whole.size(), ' ') + sign + whole + tail;
  }
  // Below 1 the "0" before the point gives way when there is no room for it.
  if (whole == "0" && field.point && sign.size() <= field.positions) {
    return std::string(field.positions - sign.size(), ' ') + sign + tail;
  }
  return "%" + sign + whole + tail;
}

// A value rounded to PlainDigits significant digits: value = 0.d1d2...d7 x 10^(exponent + 1),
// i.e. d1.d2...d7 x 10^exponent.
struct SignificantDigits {
  std::string digits;
  int exponent = 0;
};

SignificantDigits roundedSignificant(float magnitude) {
  std::array<char, 256> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(magnitude),
                    std::chars_format::scientific, ExactSignificantDigits);
  if (result.ec != std::errc{}) {
    return {std::string(PlainDigits, '0'), 0};
  }
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const auto e = text.find('e');
  std::string all;
  for (char c : text.substr(0, e)) {
    if (ascii::isDigit(c)) {
      all += c;
    }
  }
  int exponent = 0;
  if (e != text.npos) {
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
  }
  SignificantDigits rounded{all.substr(0, PlainDigits), exponent};
  if (all.size() > PlainDigits && all[PlainDigits] >= '5' && incrementDigits(rounded.digits)) {
    rounded.digits = "1" + std::string(PlainDigits - 1, '0');
    ++rounded.exponent;
  }
  return rounded;
}

std::string twoDigitExponent(int exponent) {
  std::string text = exponent < 0 ? "E-" : "E+";
  const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (digits.size() < 2) {
    text += '0';
  }
  return text + digits;
}

std::string unsignedPlainNumber(float magnitude) {
  // A whole number below 1E+07 (every document number) has at most seven digits: they are
  // its text, without the long way through its exact expansion.
  constexpr float FirstWithExponent = 1e7f;
  if (magnitude < FirstWithExponent && magnitude == std::floor(magnitude)) {
    return std::to_string(static_cast<std::int32_t>(magnitude));
  }
  const SignificantDigits rounded = roundedSignificant(magnitude);
  std::string digits = rounded.digits;
  digits.erase(digits.find_last_not_of('0') + 1);
  const int exponent = rounded.exponent;
  if (exponent >= PlainDigits || exponent < -2) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) {
      mantissa += "." + digits.substr(1);
    }
    return mantissa + twoDigitExponent(exponent);
  }
  if (exponent < 0) {
    return "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const auto wholeLength = static_cast<std::size_t>(exponent + 1);
  if (digits.size() <= wholeLength) {
    return digits + std::string(wholeLength - digits.size(), '0');
  }
  return digits.substr(0, wholeLength) + "." + digits.substr(wholeLength);
}
}  // namespace

std::string formatNumber(std::string_view pattern, float value) {
  DigitField field;
  if (!findDigitField(pattern, field)) {
    return std::string(pattern);
  }
  return std::string(pattern.substr(0, field.begin)) + fieldText(field, value) +
         std::string(pattern.substr(field.end));
}

std::string plainNumber(float value) {
  if (std::isnan(value)) {
    return " NAN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-INF" : " INF";
  }
  return (value < 0 ? "-" : " ") + unsignedPlainNumber(std::fabs(value));
}

std::string numberText(float value) {
  std::string text = plainNumber(value);
  if (!text.empty() && text.front() == ' ') {
    text.erase(0, 1);
  }
  return text;
}
}  // namespace tally
