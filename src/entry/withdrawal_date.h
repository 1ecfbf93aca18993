// The date text of an automatic withdrawal: its number as mm/dd/yy.
#pragma once

#include <string>

namespace tally {

// The number's digits, padded on the left with zeros to six (the last six when it has more),
// with a slash after the second and the fourth: 10588 is "01/05/88". A negative number shows
// the digits of its size and a fraction is first rounded to a whole number (halves to even),
// so every number gives eight characters; -10588 is "01/05/88" and 10587.5 is "01/05/88".
std::string withdrawalDateText(float date);

}  // namespace tally
