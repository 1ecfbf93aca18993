#include "session/session.h"

#include <cmath>

namespace tally {

const std::string& Session::accountName(float accountCode) const {
  const double slot = std::nearbyint(static_cast<double>(accountCode));
  if (!(slot >= 0 && slot <= AccountNameSlots)) {
    return AccountNames[0];
  }
  return AccountNames[static_cast<std::size_t>(slot)];
}

}  // namespace tally
