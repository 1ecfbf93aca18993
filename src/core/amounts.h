// Amounts in single precision: rounding to cents, the nearest single and the nearest whole
// number, and what booking an amount does to a running total.
#pragma once

namespace tally {

// floor(x * 100 + 0.5) / 100 computed in double precision, stored in single precision.
float roundToCents(float amount);

// A double in single precision; beyond the largest single it is an infinity.
float toSingle(double value);
// The nearest whole number, a half to the even neighbour (2.5 is 2, 3.5 is 4).
double roundHalfToEven(double value);

// How an amount changes the running total it is booked against. AddsSize adds the amount's
// size, as a total of the sizes of many amounts does.
enum class AmountEffect { Adds, Subtracts, AddsSize };
struct BookedTotal {
  float total;
  AmountEffect effect;
};
// The total once `amount` is booked against it, in single precision (an infinity beyond the
// largest single).
float afterBooking(const BookedTotal& booked, float amount);

}  // namespace tally
