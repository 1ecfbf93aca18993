// The two questions of the Return Summary menu: the account code and the archive's month.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"

namespace tally {

// Asks until the numeric value of the answer lies from 1 to 45; "7abc" is 7.
float askSelectedAccount(Console& console);

// Asks until the answer is exactly four characters long (blanks count) and returns it;
// nothing for an empty answer. A wrong length is refused with " Improper Format!!  Use MMYY ".
std::optional<std::string> askMonthYear(Console& console);

}  // namespace tally
