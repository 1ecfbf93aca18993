// The amount of a check written out in words, as the check form prints it under the figures.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tally {

// The longest words text a check form has room for.
inline constexpr std::size_t MaxAmountWordsLength = 55;

// Upper-case words for the dollars, "and cc/100 " for the cents and the closing "DOLLARS ",
// every piece ending with a blank: 12.5 gives "** TWELVE and 50/100 DOLLARS ". The leading
// "** " is dropped from a text longer than 53 characters. Longer results than
// MaxAmountWordsLength are returned too; whether they fit is the caller's test.
//
// Only an amount in whole cents from 0.01 to 9999.99 can be written; any other (10,000 or
// more, a fraction finer than a cent, zero, a negative amount, an infinity or a NaN) gives
// no text.
std::optional<std::string> amountInWords(float amount);

}  // namespace tally
