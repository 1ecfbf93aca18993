#include "core/amounts.h"

#include <cfloat>
#include <cmath>

namespace tally {

float afterBooking(const BookedTotal& booked, float amount) {
  switch (booked.effect) {
    case AmountEffect::Adds:
      return booked.total + amount;
    case AmountEffect::Subtracts:
      return booked.total - amount;
    case AmountEffect::AddsSize:
      return booked.total + std::fabs(amount);
  }
  return booked.total;
}

float roundToCents(float amount) {
  return toSingle(std::floor(static_cast<double>(amount) * 100.0 + 0.5) / 100.0);
}

float toSingle(double value) {
  if (value > FLT_MAX) {
    return HUGE_VALF;
  }
  if (value < -FLT_MAX) {
    return -HUGE_VALF;
  }
  return static_cast<float>(value);
}

double roundHalfToEven(double value) {
  if (!std::isfinite(value)) {
    return value;
  }
  const double below = std::floor(value);
  const double rest = value - below;
  if (rest > 0.5) {
    return below + 1;
  }
  if (rest < 0.5) {
    return below;
  }
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}
}  // namespace tally
