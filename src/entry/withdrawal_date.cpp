#include "entry/withdrawal_date.h"

#include <cmath>
#include <cstdio>

#include "core/amounts.h"

namespace tally {

std::string withdrawalDateText(float date) {
  constexpr std::size_t DateDigits = 6;
  const double size = std::isfinite(date) ? std::fabs(static_cast<double>(date)) : 0.0;
  // A single holds at most 39 whole digits.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%0*.0f", static_cast<int>(DateDigits),
                roundHalfToEven(size));
  std::string digits = buffer;
  digits.erase(0, digits.size() - DateDigits);
  return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4, 2);
}

}  // namespace tally
