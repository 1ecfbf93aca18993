// Whole cents and the register's single-precision amounts: each conversion between them is
// named for what it is for, because each needs its own rounding.
//
// - centsOf: a register amount as whole cents, by the program's round to cents (a half cent
//   up, toward positive), so that its cents are those roundToCents keeps. Amounts the screens
//   typed are on a cent already; the check printer books its amounts unrounded, and a file
//   may hold any number.
// - typedAmount: cents as an entry screen keeps them when they are typed: the nearest single,
//   then rounded to cents, so that a booked bank row or a typed statement balance is the very
//   amount the user would have typed.
// - registerAmount: cents as the register holds them once its file is written and read back
//   (seven significant digits), so that a bank amount compares equal with the register amount
//   it stands for, also above $100,000 where the file keeps fewer decimals.
#pragma once

#include <cstdint>
#include <string>

namespace tally {

// Far beyond any amount of a checking register, and inside the range where a double holds
// every whole cent exactly.
inline constexpr double LargestCents = 9e15;

// 0 for an infinity, a NaN or an amount of LargestCents or more.
std::int64_t centsOf(float amount);
float typedAmount(std::int64_t cents);
float registerAmount(std::int64_t cents);

// The cents as text, signed, with two decimals: "12.34", "-0.05".
std::string centsText(std::int64_t cents);

}  // namespace tally
