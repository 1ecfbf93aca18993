// Amount texts to cents by counting digits; every refusal names the text it refused.
#include "statement/formats/cents.h"

#include <cstddef>
#include <string>

#include "base/ascii.h"
#include "statement/formats/fields.h"

namespace tally::statement {
namespace {

using ascii::isDigit;

// Three public readers turn an amount text into cents, and all of them end in plainCents, which
// alone does the digit arithmetic and the range check. decimalCents goes there directly;
// eitherMarkCents first works out which mark is the decimal one and drops the thousands
// separators; csvCents first peels off signs, parentheses and currency, then the separators. The
// text as the file gave it travels beside the shortened one, so that a refusal quotes what stands
// in the file. No state is kept between calls.
constexpr std::size_t MaxDecimals = 5;

CentsText refused(std::string_view text, std::string_view why) {
  return Error::damaged("amount " + quotedForMessage(text) + " " + std::string(why));
}

// Digit groups between thousands separators: 1 to 3 digits first, then 3 each.
bool groupsOfThousands(std::string_view digits, char separator) {
  std::size_t group = 0;
  bool first = true;
  for (char ch : digits) {
    if (ch == separator) {
      if (group == 0 || group > 3 || (!first && group != 3)) {
        return false;
      }
      first = false;
      group = 0;
    } else {
      ++group;
    }
  }
  // The last group has no separator after it, so the loop never checked it.
  return first || group == 3;
}

std::string withoutChar(std::string_view text, char drop) {
  std::string kept;
  kept.reserve(text.size());
  for (char ch : text) {
    if (ch != drop) {
      kept += ch;
    }
  }
  return kept;
}

std::size_t countOf(std::string_view text, char ch) {
  std::size_t count = 0;
  for (char each : text) {
    count += each == ch ? 1 : 0;
  }
  return count;
}

// The value of `text`; messages quote `original`, the text as the file gave it.
CentsText plainCents(std::string_view text, char decimalMark, std::string_view original) {
  text = trimmedText(text);
  if (text.empty()) {
    return refused(original, "is empty");
  }
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t units = 0;
  std::size_t digits = 0;
  std::size_t pos = 0;
  while (pos < text.size() && isDigit(text[pos])) {
    units = units * 10 + (text[pos] - '0');
    // Checked after every digit, so units stays far below the 64-bit limit however long the digit
    // run is; leading zeros never trip it.
    if (units > MaxStatementCents / 100) {
      return refused(original, "is too large");
    }
    ++digits;
    ++pos;
  }
  std::int64_t fraction = 0;
  if (pos < text.size() && text[pos] == decimalMark) {
    ++pos;
    std::size_t decimals = 0;
    while (pos < text.size() && isDigit(text[pos])) {
      const int digit = text[pos] - '0';
      if (decimals < 2) {
        fraction = fraction * 10 + digit;
      } else if (digit != 0) {
        return refused(original, "is not a whole number of cents");
      }
      ++decimals;
      ++digits;
      ++pos;
    }
    if (decimals > MaxDecimals) {
      return refused(original, "has more than five decimals");
    }
    // A single decimal means tenths: "12.5" has fraction 5, which becomes 50, giving 1250 cents.
    if (decimals == 1) {
      fraction *= 10;
    }
  }
  // At least one digit is needed on either side of the mark, so "." alone is refused, as is
  // anything left over after the number.
  if (digits == 0 || pos != text.size()) {
    return refused(original, "is not an amount");
  }
  const std::int64_t cents = units * 100 + fraction;
  // The check on units lets exactly the maximum through; with a fraction on top it would be one to
  // 99 cents over.
  if (cents > MaxStatementCents) {
    return refused(original, "is too large");
  }
  return negative ? -cents : cents;
}

}  // namespace

CentsText decimalCents(std::string_view text, char decimalMark) {
  return plainCents(text, decimalMark, text);
}

CentsText eitherMarkCents(std::string_view text) {
  const std::string_view amount = trimmedText(text);
  const std::size_t points = countOf(amount, '.');
  const std::size_t commas = countOf(amount, ',');
  // "1.234,56" ends in a comma mark, so the points are checked as separators and dropped, and
  // "1234,56" gives 123456 cents. The decimal mark may appear only once.
  if (points > 0 && commas > 0) {
    const std::size_t last = amount.find_last_of(".,");
    const char mark = amount[last];
    const char separator = mark == '.' ? ',' : '.';
    if (countOf(amount, mark) != 1 || !groupsOfThousands(amount.substr(0, last), separator)) {
      return refused(text, "is not an amount");
    }
    return plainCents(withoutChar(amount, separator), mark, text);
  }
  // With one kind of mark, a single one is the decimal mark ("12,5" is 1250 cents), while repeated
  // ones must form thousands groups: "1.234.567" is 1234567 whole units.
  const char mark = commas > 0 ? ',' : '.';
  if (countOf(amount, mark) > 1) {
    if (!groupsOfThousands(amount, mark)) {
      return refused(text, "is not an amount");
    }
    return plainCents(withoutChar(amount, mark), mark, text);
  }
  return plainCents(amount, mark, text);
}

namespace {

// Any three capital ASCII letters count; there is no list of known codes.
bool isCurrencyCode(std::string_view text) {
  if (text.size() != 3) {
    return false;
  }
  for (char ch : text) {
    if (ch < 'A' || ch > 'Z') {
      return false;
    }
  }
  return true;
}

// The length of the currency sign `text` starts with (or, `atEnd`, ends with): "$", the
// Latin-1 signs ¢ £ ¤ ¥, or one of the currency-sign block (€, ₹, ₽ ...); 0 for none.
std::size_t currencySignLength(std::string_view text, bool atEnd) {
  // Reads a byte of the sign by its place in a sign `width` bytes long, counted from whichever
  // edge is examined. The text must hold at least `width` bytes, hence the size test before each
  // use. The cast matters where char is signed: bytes above 0x7F would compare as negative.
  const auto byteAt = [&](std::size_t fromEdge, std::size_t width) {
    return static_cast<unsigned char>(atEnd ? text[text.size() - width + fromEdge]
                                            : text[fromEdge]);
  };
  if (!text.empty() && byteAt(0, 1) == '$') {
    return 1;
  }
  if (text.size() >= 2 && byteAt(0, 2) == 0xC2 && byteAt(1, 2) >= 0xA2 && byteAt(1, 2) <= 0xA5) {
    return 2;
  }
  // The block U+20A0 to U+20CF spans two second bytes, 0x82 and 0x83; the euro sign is E2 82 AC.
  if (text.size() >= 3 && byteAt(0, 3) == 0xE2 &&
      ((byteAt(1, 3) == 0x82 && byteAt(2, 3) >= 0xA0) ||
       (byteAt(1, 3) == 0x83 && byteAt(2, 3) <= 0x8F))) {
    return 3;
  }
  return 0;
}

// A currency sign or a three-letter code at the front or the back of the text, with the
// blanks beside it; any other symbol is left, and refused as no amount.
bool stripCurrency(std::string_view& text) {
  const std::string_view before = text;
  if (const std::size_t sign = currencySignLength(text, false); sign > 0) {
    text.remove_prefix(sign);
  } else if (text.size() >= 3 && isCurrencyCode(text.substr(0, 3)) &&
             (text.size() == 3 || !(text[3] >= 'A' && text[3] <= 'Z'))) {
    // A fourth capital letter means a longer word, not a code, so "EURO 5" keeps its letters.
    text.remove_prefix(3);
  }
  text = trimmedText(text);
  if (const std::size_t sign = currencySignLength(text, true); sign > 0) {
    text.remove_suffix(sign);
  } else if (text.size() >= 3 && isCurrencyCode(text.substr(text.size() - 3)) &&
             (text.size() == 3 ||
              !(text[text.size() - 4] >= 'A' && text[text.size() - 4] <= 'Z'))) {
    text.remove_suffix(3);
  }
  text = trimmedText(text);
  // Any shortening counts, which tells csvCents to look again for a sign that the currency had
  // covered.
  return text.size() != before.size();
}

// The minus sign U+2212 as "-", the no-break blanks as blanks.
std::string plainSigns(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const std::string_view rest = text.substr(pos);
    if (rest.starts_with("\xE2\x88\x92")) {
      plain += '-';
      pos += 2;
    } else if (rest.starts_with("\xC2\xA0")) {
      plain += ' ';
      pos += 1;
    } else if (rest.starts_with("\xE2\x80\xAF")) {
      plain += ' ';
      pos += 2;
    } else {
      plain += text[pos];
    }
  }
  return plain;
}

}  // namespace

CentsText csvCents(std::string_view text, char decimalMark) {
  const std::string plain = plainSigns(text);
  std::string_view amount = trimmedText(plain);
  int negatives = 0;
  bool changed = true;
  // Signs, parentheses and currency may be nested in any order, so passes repeat until one removes
  // nothing: "$-5.00" loses "$" in the first and "-" in the second. Every repeat follows a
  // shortening, so the loop ends.
  while (changed && !amount.empty()) {
    changed = false;
    if (amount.size() >= 2 && amount.front() == '(' && amount.back() == ')') {
      ++negatives;
      amount = trimmedText(amount.substr(1, amount.size() - 2));
      changed = true;
    }
    if (!amount.empty() && (amount.front() == '-' || amount.front() == '+')) {
      negatives += amount.front() == '-' ? 1 : 0;
      amount = trimmedText(amount.substr(1));
      changed = true;
    }
    if (!amount.empty() && (amount.back() == '-' || amount.back() == '+')) {
      negatives += amount.back() == '-' ? 1 : 0;
      amount = trimmedText(amount.substr(0, amount.size() - 1));
      changed = true;
    }
    changed = stripCurrency(amount) || changed;
  }
  // Parentheses and a minus each count as a negative; "(-5)" has two and is refused rather than
  // guessed at.
  if (negatives > 1) {
    return refused(text, "is not an amount");
  }
  // Thousands separators are only taken between two digits.
  std::string digits;
  digits.reserve(amount.size());
  for (std::size_t pos = 0; pos < amount.size(); ++pos) {
    const char ch = amount[pos];
    const std::size_t width =
        ch != decimalMark && (ch == ',' || ch == '.' || ch == ' ' || ch == '\'') ? 1 : 0;
    // Neighbours are looked up in `amount`, not in the output. With a point as decimal mark,
    // "1,234.50" becomes "1234.50"; in "1,,2" both commas stay and plainCents refuses the text.
    if (width > 0 && pos > 0 && isDigit(amount[pos - 1]) && pos + width < amount.size() &&
        isDigit(amount[pos + width])) {
      pos += width - 1;
      continue;
    }
    digits += ch;
  }
  // Only a currency or signs were there, as in "USD"; plainCents would call the text empty.
  if (digits.empty()) {
    return refused(text, "is not an amount");
  }
  if (digits.front() == '-' || digits.front() == '+') {
    return refused(text, "is not an amount");
  }
  CentsText result = plainCents(digits, decimalMark, text);
  if (result.ok() && negatives == 1) {
    result.value() = -result.value();
  }
  return result;
}

// The builtin stores the wrapped sum even when it overflows, so after false `sum` no longer holds
// its earlier value.
bool addCents(std::int64_t& sum, std::int64_t cents) {
  return !__builtin_add_overflow(sum, cents, &sum);
}

}  // namespace tally::statement
