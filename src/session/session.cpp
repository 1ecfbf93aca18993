#include "session/session.h"

#include <cmath>

#include "core/amounts.h"

namespace tally {

const std::string& Session::accountName(float accountCode) const {
  const double slot = std::nearbyint(static_cast<double>(accountCode));
  if (!(slot >= 0 && slot <= AccountNameSlots)) {
    return AccountNames[0];
  }
  return AccountNames[static_cast<std::size_t>(slot)];
}

std::array<BookedTotal, 2> Session::bookingTotals(AmountEffect effect) const {
  double sizes = 0;
  for (const RegisterEntry& booked : Register.entries()) {
    sizes += std::fabs(static_cast<double>(booked.amount));
  }
  return {BookedTotal{balance, effect}, BookedTotal{toSingle(sizes), AmountEffect::AddsSize}};
}

}  // namespace tally
