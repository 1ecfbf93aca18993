#include "session/session.h"

#include <cmath>

#include "core/numbers.h"

namespace tally {

const std::string& Session::accountName(float accountCode) const {
  const double slot = std::nearbyint(static_cast<double>(accountCode));
  if (!(slot >= 0 && slot <= AccountNameSlots)) {
    return AccountNames[0];
  }
  return AccountNames[static_cast<std::size_t>(slot)];
}

void Session::appendNumberedEntry(float base, float accountCode, float amount,
                                  std::string_view payee) {
  ++entryCount;
  current() =
      RegisterEntry{base + static_cast<float>(entryCount), accountCode, amount, std::string(payee)};
}

std::array<BookedTotal, 2> Session::bookingTotals(AmountEffect effect) const {
  double sizes = 0;
  for (int index = 1; index <= entryCount && index <= MaxEntries; ++index) {
    sizes += std::fabs(static_cast<double>(Register[static_cast<std::size_t>(index)].amount));
  }
  return {BookedTotal{balance, effect}, BookedTotal{toSingle(sizes), AmountEffect::AddsSize}};
}

}  // namespace tally
