#include "core/numbers.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace tally {

namespace {

// Every finite single has at most 149 digits after the point and 112 significant digits, so
// these precisions give its exact decimal expansion.
constexpr int ExactFixedDecimals = 149;
constexpr int ExactSignificantDigits = 120;
constexpr int PlainDigits = 7;

bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

int hexDigitValue(int c) {
  if (isDigit(c)) {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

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
    if (isDigit(c)) {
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
  if (magnitude == 0) {
    return "0";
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

// Reads the number at the start of a text the way the numeric value of a text does, skipping
// blanks, tabs and line feeds wherever they stand.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  struct Result {
    double value = 0;
    // Whether there was a number: a digit or a point, or a digit after an &-prefix.
    bool found = false;
  };

  Result read() {
    if (peek() == '&') {
      advance();
      return readPrefixed();
    }
    return readDecimal();
  }

  // Whether only skipped characters are left after what was read.
  bool atEnd() { return peek() < 0; }

 private:
  static constexpr std::size_t KeptSignificantDigits = 800;
  // Far beyond any double, yet far from overflowing the sums below.
  static constexpr long long ExponentLimit = 99999;
  static constexpr long long ExponentDigitsLimit = 1'000'000'000'000'000;

  int peek() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) {
      ++pos_;
    }
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
  }
  void advance() { ++pos_; }

  Result readPrefixed() {
    int base = 8;
    const int marker = peek();
    if (marker == 'H' || marker == 'h') {
      base = 16;
      advance();
    } else if (marker == 'O' || marker == 'o') {
      advance();
    }
    Result result;
    for (;;) {
      const int digit = hexDigitValue(peek());
      if (digit < 0 || digit >= base) {
        break;
      }
      result.value = result.value * base + digit;
      result.found = true;
      advance();
    }
    return result;
  }

  // The significant digits are gathered as 0.DDD... x 10^order, so that any length of input
  // becomes a bounded text for the conversion.
  Result readDecimal() {
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
      negative = peek() == '-';
      advance();
    }
    std::string significant;
    bool droppedNonZero = false;
    long long order = 0;
    bool seenDigit = false;
    bool seenPoint = false;
    const auto takeDigit = [&](int c, bool beforePoint) {
      seenDigit = true;
      if (significant.empty() && c == '0') {
        if (!beforePoint) {
          --order;
        }
        return;
      }
      if (beforePoint) {
        ++order;
      }
      if (significant.size() < KeptSignificantDigits) {
        significant += static_cast<char>(c);
      } else if (c != '0') {
        droppedNonZero = true;
      }
    };
    while (isDigit(peek())) {
      takeDigit(peek(), true);
      advance();
    }
    if (peek() == '.') {
      seenPoint = true;
      advance();
      while (isDigit(peek())) {
        takeDigit(peek(), false);
        advance();
      }
    }
    if (!seenDigit && !seenPoint) {
      return {};
    }
    const long long exponent = readExponent();
    if (significant.empty()) {
      return {0, true};
    }
    if (droppedNonZero) {
      // One more non-zero digit beyond the kept ones keeps halves from looking exact.
      significant += '1';
    }
    order += exponent;
    if (order > ExponentLimit) {
      order = ExponentLimit;
    } else if (order < -ExponentLimit) {
      order = -ExponentLimit;
    }
    const std::string text = "0." + significant + "e" + std::to_string(order);
    double value = 0;
    const auto conversion = std::from_chars(text.data(), text.data() + text.size(), value);
    if (conversion.ec == std::errc::result_out_of_range) {
      value = order > 0 ? HUGE_VAL : 0.0;
    }
    if (value == 0) {
      return {0, true};
    }
    return {negative ? -value : value, true};
  }

  long long readExponent() {
    const int marker = peek();
    if (marker != 'E' && marker != 'e' && marker != 'D' && marker != 'd') {
      return 0;
    }
    advance();
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
      negative = peek() == '-';
      advance();
    }
    long long exponent = 0;
    while (isDigit(peek())) {
      if (exponent < ExponentDigitsLimit) {
        exponent = exponent * 10 + (peek() - '0');
      }
      advance();
    }
    return negative ? -exponent : exponent;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

float afterBooking(const BookedTotal& booked, float amount) {
  switch (booked.effect) {
    case AmountEffect::Adds:
      return booked.total + amount;
    case AmountEffect::Subtracts:
      return booked.total - amount;
    case AmountEffect::AddsSize:
      return booked.total + std::fabs(amount);
  }
  return booked.total;
}

float roundToCents(float amount) {
  return toSingle(std::floor(static_cast<double>(amount) * 100.0 + 0.5) / 100.0);
}

float toSingle(double value) {
  if (value > FLT_MAX) {
    return HUGE_VALF;
  }
  if (value < -FLT_MAX) {
    return -HUGE_VALF;
  }
  return static_cast<float>(value);
}

double roundHalfToEven(double value) {
  if (!std::isfinite(value)) {
    return value;
  }
  const double below = std::floor(value);
  const double rest = value - below;
  if (rest > 0.5) {
    return below + 1;
  }
  if (rest < 0.5) {
    return below;
  }
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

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

double numericValue(std::string_view text) {
  return NumberReader(text).read().value;
}

NumberAnswer parseNumberAnswer(std::string_view line) {
  NumberReader reader(line);
  const NumberReader::Result number = reader.read();
  if (!reader.atEnd()) {
    return {AnswerError::RedoFromStart, 0};
  }
  if (!number.found) {
    // Nothing but blanks is the empty answer; a lone sign or "&H" is no number.
    return NumberReader(line).atEnd() ? NumberAnswer{}
                                      : NumberAnswer{AnswerError::RedoFromStart, 0};
  }
  if (std::fabs(number.value) > FLT_MAX) {
    return {AnswerError::Overflow, 0};
  }
  return {AnswerError::None, static_cast<float>(number.value)};
}

NumberAnswer parseWholeNumberAnswer(std::string_view line) {
  const NumberAnswer answer = parseNumberAnswer(line);
  if (answer.error != AnswerError::None) {
    return answer;
  }
  const double whole = roundHalfToEven(answer.value);
  if (whole < -32768 || whole > 32767) {
    return {AnswerError::Overflow, 0};
  }
  return {AnswerError::None, static_cast<float>(whole)};
}

TextAnswer parseTextAnswer(std::string_view line) {
  const auto start = line.find_first_not_of(' ');
  if (start == line.npos) {
    return {};
  }
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    const auto close = line.find('"');
    if (close == line.npos) {
      return {AnswerError::None, std::string(line)};
    }
    if (line.find_first_not_of(' ', close + 1) != line.npos) {
      return {AnswerError::RedoFromStart, {}};
    }
    return {AnswerError::None, std::string(line.substr(0, close))};
  }
  if (line.find(',') != line.npos) {
    return {AnswerError::RedoFromStart, {}};
  }
  return {AnswerError::None, std::string(line.substr(0, line.find_last_not_of(' ') + 1))};
}

}  // namespace tally
