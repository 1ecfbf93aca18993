// Conversions between whole cents and single-precision amounts.
#include "core/cents.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/amounts.h"
#include "core/number_formats.h"
#include "core/typed_answers.h"

namespace tally {

namespace {

float nearestSingle(std::int64_t cents) {
  return toSingle(static_cast<double>(cents) / 100.0);
}

}  // namespace

std::int64_t centsOf(float amount) {
  const double cents = std::floor(static_cast<double>(amount) * 100.0 + 0.5);
  return std::isfinite(cents) && std::fabs(cents) < LargestCents ? static_cast<std::int64_t>(cents)
                                                                 : 0;
}

float typedAmount(std::int64_t cents) {
  return roundToCents(nearestSingle(cents));
}

float registerAmount(std::int64_t cents) {
  return toSingle(numericValue(numberText(nearestSingle(cents))));
}

std::string centsText(std::int64_t cents) {
  const bool negative = cents < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  // A sign, at most 18 whole digits, the point and two decimals.
  std::array<char, 24> text{};
  char* end = text.data();
  if (negative) {
    *end++ = '-';
  }
  end = std::to_chars(end, text.data() + text.size(), magnitude / 100).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + magnitude % 100 / 10);
  *end++ = static_cast<char>('0' + magnitude % 10);
  return std::string(text.data(), end);
}

}  // namespace tally
