// The conversions between whole cents and single-precision amounts, each with its rounding.
#include "core/cents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/amounts.h"

namespace tally {
namespace {

// A half cent goes up, toward positive, as the program's round to cents does. The statement
// command rounded a half away from zero, so -0.125 was -13 cents there and -12 in the export:
// both now take -12.
TEST(Cents, CentsOfAnAmountRoundAHalfCentUp) {
  const std::pair<float, std::int64_t> cases[] = {
      {12.34f, 1234}, {-12.34f, -1234},     {0.125f, 13},          {-0.125f, -12},
      {0.1f, 10},     {99999.99f, 9999999}, {123456.8f, 12345680}, {0.0f, 0},
  };
  for (const auto& [amount, cents] : cases) {
    EXPECT_EQ(centsOf(amount), cents) << amount;
    // Whatever the amount, its cents are those the screens' rounding keeps.
    EXPECT_EQ(centsOf(roundToCents(amount)), cents) << amount;
  }
  EXPECT_EQ(centsOf(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(centsOf(std::nanf("")), 0);
  EXPECT_EQ(centsOf(1e20f), 0);
}

// Typed, an amount is held as the nearest single; in the register's file it keeps seven
// significant digits, so above $100,000 the two differ.
TEST(Cents, TypedAndRegisterAmountsDifferWhereTheFileKeepsFewerDigits) {
  EXPECT_EQ(typedAmount(1234), 12.34f);
  EXPECT_EQ(registerAmount(1234), 12.34f);
  EXPECT_EQ(typedAmount(-500), -5.0f);
  EXPECT_EQ(typedAmount(12345678), 123456.78f);
  EXPECT_EQ(registerAmount(12345678), 123456.8f);
  for (const std::int64_t cents : {1LL, 99LL, 9999999LL, -1234LL}) {
    EXPECT_EQ(centsOf(typedAmount(cents)), cents) << cents;
    EXPECT_EQ(centsOf(registerAmount(cents)), cents) << cents;
  }
}

TEST(Cents, CentsTextHasTwoDecimalsAndItsSign) {
  EXPECT_EQ(centsText(1234), "12.34");
  EXPECT_EQ(centsText(-5), "-0.05");
  EXPECT_EQ(centsText(0), "0.00");
  EXPECT_EQ(centsText(-100), "-1.00");
  EXPECT_EQ(centsText(109), "1.09");
  EXPECT_EQ(centsText(-99), "-0.99");
  EXPECT_EQ(centsText(std::numeric_limits<std::int64_t>::max()), "92233720368547758.07");
  EXPECT_EQ(centsText(std::numeric_limits<std::int64_t>::min()), "-92233720368547758.08");
}

}  // namespace
}  // namespace tally
