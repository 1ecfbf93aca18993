#include "core/typed_answers.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "base/ascii.h"
#include "core/amounts.h"

namespace tally {

namespace {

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
      const int digit = ascii::hexDigitValue(peek());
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
    while (ascii::isDigit(peek())) {
      takeDigit(peek(), true);
      advance();
    }
    if (peek() == '.') {
      seenPoint = true;
      advance();
      while (ascii::isDigit(peek())) {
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
    while (ascii::isDigit(peek())) {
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
