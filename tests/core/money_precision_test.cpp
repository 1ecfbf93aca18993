// How far single-precision money goes: whole cents up to $99,999.99 survive the screen's money
// format and a save and load through the files' number text; beyond, the files keep 7
// significant digits, the screen marks the overflow of its five dollar places, and in memory
// cents are held up to $131,072.00. The README and the manual page give these figures.
#include <gtest/gtest.h>

#include <string>

#include "core/amounts.h"
#include "core/cents.h"
#include "core/number_formats.h"
#include "core/typed_answers.h"
#include "support/case_name.h"

namespace tally {
namespace {

// Saved as the files write it and read back as the program reads it.
float throughTheFiles(float amount) {
  return toSingle(numericValue(numberText(amount)));
}

// Every cent of the top thousand dollars, where single precision is coarsest, and a prime
// stride through all the rest.
TEST(MoneyPrecision, CentsUpTo99999Dollars99AreKept) {
  const auto check = [](std::int64_t cents) {
    const float amount = typedAmount(cents);
    ASSERT_EQ(centsOf(amount), cents);
    ASSERT_EQ(centsOf(throughTheFiles(amount)), cents) << numberText(amount);
    ASSERT_EQ(moneyText(amount).find('%'), std::string::npos) << moneyText(amount);
  };
  for (std::int64_t cents = 9'900'000; cents <= 9'999'999; ++cents) {
    check(cents);
  }
  for (std::int64_t cents = 0; cents < 9'900'000; cents += 97) {
    check(cents);
  }
}

struct LargeAmount {
  const char* name;
  std::int64_t cents;
  // The number text of the files.
  std::string saved;
  // On the screen, in the money format.
  std::string shown;
  // The cents that come back after a save and a load.
  std::int64_t readBack;
};

class LargeAmounts : public testing::TestWithParam<LargeAmount> {};

TEST_P(LargeAmounts, KeepSevenDigits) {
  const LargeAmount& c = GetParam();
  const float amount = typedAmount(c.cents);
  EXPECT_EQ(numberText(amount), c.saved);
  EXPECT_EQ(moneyText(amount), c.shown);
  EXPECT_EQ(centsOf(throughTheFiles(amount)), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, LargeAmounts,
    testing::Values(
        LargeAmount{"last_exact", 9'999'999, "99999.99", "$99999.99", 9'999'999},
        LargeAmount{"first_that_loses_its_cents", 10'000'001, "100000", "$%100000.01", 10'000'000},
        LargeAmount{"one_decimal_left", 12'345'678, "123456.8", "$%123456.78", 12'345'680},
        LargeAmount{"no_decimal_left", 123'456'789, "1234568", "$%1234567.88", 123'456'800},
        LargeAmount{"exponent_form", 1'234'567'890, "1.234568E+07", "$%12345679.00",
                    1'234'568'000}),
    test::CaseName{});

// In memory the nearest single holds each cent up to 2^17 dollars; the next cent up is a cent
// off.
TEST(MoneyPrecision, MemoryHoldsCentsUpTo131072Dollars) {
  EXPECT_EQ(centsOf(typedAmount(13'107'199)), 13'107'199);
  EXPECT_EQ(centsOf(typedAmount(13'107'200)), 13'107'200);
  EXPECT_EQ(centsOf(typedAmount(13'107'201)), 13'107'202);
}

}  // namespace
}  // namespace tally
