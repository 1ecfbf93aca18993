// Exact whole cents from the amount texts of bank statements. No floating point anywhere: the
// digits are counted, and a text that is not a whole number of cents is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "core/cents.h"

namespace tally::statement {

// The largest amount a row or a balance may have, in cents (a hundred billion): any sum of a
// million of them still fits a 64-bit integer.
inline constexpr std::int64_t MaxStatementCents = 10'000'000'000'000;

// The value of an amount text, or why it is none (damaged, the message naming the text).
using CentsText = ErrorOr<std::int64_t>;

// A plain amount: an optional sign, digits (leading zeros allowed), and optionally the decimal
// mark followed by up to five digits, those past the second zero ("107," and ".5" are amounts).
CentsText decimalCents(std::string_view text, char decimalMark);

// An amount whose decimal mark may be a point or a comma (OFX, QIF): where both appear, the last
// one is the decimal mark and the other separates thousands; a mark that appears more than once
// separates thousands.
CentsText eitherMarkCents(std::string_view text);

// A CSV amount: `decimalMark` is the decimal mark; other separators (comma, point, blank,
// apostrophe) between digits separate thousands; a currency sign or code, parentheses, a
// leading or trailing minus or plus are taken in.
CentsText csvCents(std::string_view text, char decimalMark);

// The cents as text: "12.34", "-0.05".
using tally::centsText;

// a + b, or false when the sum leaves the 64-bit range.
bool addCents(std::int64_t& sum, std::int64_t cents);

}  // namespace tally::statement
