#include "checks/amount_in_words.h"

#include <array>
#include <cmath>
#include <string_view>

#include "core/number_formats.h"

namespace tally {

namespace {

constexpr std::size_t AmountTextLength = 7;  // dddd.cc
constexpr std::size_t MaxWholeDigits = 4;
constexpr std::size_t MaxCentDigits = 2;
constexpr std::size_t StarsDropLength = 53;
constexpr std::string_view Stars = "** ";

constexpr std::array<std::string_view, 10> UnitsWords = {
    "", "ONE ", "TWO ", "THREE ", "FOUR ", "FIVE ", "SIX ", "SEVEN ", "EIGHT ", "NINE "};
constexpr std::array<std::string_view, 10> TeenWords = {
    "TEN ",     "ELEVEN ",  "TWELVE ",    "THIRTEEN ", "FOURTEEN ",
    "FIFTEEN ", "SIXTEEN ", "SEVENTEEN ", "EIGHTEEN ", "NINETEEN "};
constexpr std::array<std::string_view, 10> TensWords = {
    "", "", "TWENTY ", "THIRTY ", "FORTY ", "FIFTY ", "SIXTY ", "SEVENTY ", "EIGHTY ", "NINETY "};

bool allDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the padding to dddd.cc can end: at most four digits before the point and at most
// two after it. Any other number text (five whole digits, three decimals, an exponent form)
// is never brought to seven characters by the padding.
bool fitsAmountText(std::string_view text) {
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (!allDigits(whole) || whole.size() > MaxWholeDigits) {
    return false;
  }
  if (point == std::string_view::npos) {
    return !whole.empty();
  }
  const std::string_view cents = text.substr(point + 1);
  return allDigits(cents) && !cents.empty() && cents.size() <= MaxCentDigits;
}

// The number text padded to dddd.cc: ".00" for a whole number, "0" after a single decimal,
// then zeros in front.
std::string paddedAmountText(std::string text) {
  while (text.size() != AmountTextLength) {
    const std::string_view lastThree =
        std::string_view(text).substr(text.size() < 3 ? 0 : text.size() - 3);
    if (lastThree.find('.') == std::string_view::npos) {
      text += ".00";
    } else if (lastThree.front() != '.') {
      text += "0";
    } else {
      text.insert(0, "0");
    }
  }
  return text;
}

std::size_t digitAt(std::string_view text, std::size_t index) {
  return static_cast<std::size_t>(text[index] - '0');
}

}  // namespace

std::optional<std::string> amountInWords(float amount) {
  if (!(std::isfinite(amount) && amount > 0)) {
    return std::nullopt;
  }
  const std::string number = numberText(amount);
  if (!fitsAmountText(number)) {
    return std::nullopt;
  }
  const std::string amountText = paddedAmountText(number);
  const std::size_t thousands = digitAt(amountText, 0);
  const std::size_t hundreds = digitAt(amountText, 1);
  const std::size_t tens = digitAt(amountText, 2);
  const std::size_t units = digitAt(amountText, 3);
  const std::string_view cents = std::string_view(amountText).substr(5, 2);

  std::string words(Stars);
  if (thousands >= 1) {
    words += UnitsWords[thousands];
    words += "THOUSAND ";
  }
  if (hundreds >= 1) {
    words += UnitsWords[hundreds];
    words += "HUNDRED ";
  }
  if (tens == 0) {
    words += UnitsWords[units];
  } else if (tens == 1) {
    words += TeenWords[units];
  } else {
    words += TensWords[tens];
    words += UnitsWords[units];
  }
  if (cents != "00") {
    words += "and ";
    words += cents;
    words += "/100 ";
  }
  words += "DOLLARS ";
  if (words.size() > StarsDropLength) {
    words.erase(0, Stars.size());
  }
  return words;
}

}  // namespace tally
