// The amount of a check in words: the word tables, the cents, the "** " rule, and the amounts
// that cannot be written at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "checks/amount_in_words.h"

namespace tally::test {
namespace {

struct WordsCase {
  float amount;
  const char* words;
  std::size_t length;
};

void PrintTo(const WordsCase& c, std::ostream* os) {
  *os << c.amount;
}

// Each case named by its amount in dollars and cents: 12.50 is "12_50".
std::string amountName(const testing::TestParamInfo<WordsCase>& info) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(info.param.amount));
  std::string name = text;
  name[name.find('.')] = '_';
  return name;
}

class AmountInWords : public testing::TestWithParam<WordsCase> {};

TEST_P(AmountInWords, WritesTheAmount) {
  const WordsCase& c = GetParam();
  ASSERT_EQ(std::string(c.words).size(), c.length) << "the expected text itself";
  const auto words = amountInWords(c.amount);
  ASSERT_TRUE(words.has_value());
  EXPECT_EQ(*words, c.words);
  EXPECT_EQ(words->size(), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, AmountInWords,
    testing::Values(
        WordsCase{1.00f, "** ONE DOLLARS ", 15}, WordsCase{0.05f, "** and 05/100 DOLLARS ", 22},
        WordsCase{12.50f, "** TWELVE and 50/100 DOLLARS ", 29},
        WordsCase{115.00f, "** ONE HUNDRED FIFTEEN DOLLARS ", 31},
        WordsCase{1000.00f, "** ONE THOUSAND DOLLARS ", 24},
        WordsCase{2019.50f, "** TWO THOUSAND NINETEEN and 50/100 DOLLARS ", 44},
        WordsCase{4321.00f, "** FOUR THOUSAND THREE HUNDRED TWENTY ONE DOLLARS ", 50},
        WordsCase{1111.11f, "ONE THOUSAND ONE HUNDRED ELEVEN and 11/100 DOLLARS ", 51},
        WordsCase{1234.56f, "ONE THOUSAND TWO HUNDRED THIRTY FOUR and 56/100 DOLLARS ", 56},
        WordsCase{9999.99f, "NINE THOUSAND NINE HUNDRED NINETY NINE and 99/100 DOLLARS ", 58}),
    amountName);

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, AmountInWords,
    testing::Values(WordsCase{10.00f, "** TEN DOLLARS ", 15},
                    WordsCase{11.00f, "** ELEVEN DOLLARS ", 18},
                    WordsCase{13.00f, "** THIRTEEN DOLLARS ", 20},
                    WordsCase{19.00f, "** NINETEEN DOLLARS ", 20},
                    WordsCase{20.00f, "** TWENTY DOLLARS ", 18},
                    WordsCase{21.00f, "** TWENTY ONE DOLLARS ", 22},
                    WordsCase{99.00f, "** NINETY NINE DOLLARS ", 23},
                    WordsCase{100.00f, "** ONE HUNDRED DOLLARS ", 23},
                    WordsCase{7000.07f, "** SEVEN THOUSAND and 07/100 DOLLARS ", 37},
                    WordsCase{3.2f, "** THREE and 20/100 DOLLARS ", 28},
                    WordsCase{0.50f, "** and 50/100 DOLLARS ", 22},
                    WordsCase{0.01f, "** and 01/100 DOLLARS ", 22},
                    WordsCase{45.5f, "** FORTY FIVE and 50/100 DOLLARS ", 33},
                    WordsCase{808.08f, "** EIGHT HUNDRED EIGHT and 08/100 DOLLARS ", 42},
                    WordsCase{5060.00f, "** FIVE THOUSAND SIXTY DOLLARS ", 31},
                    WordsCase{6017.00f, "** SIX THOUSAND SEVENTEEN DOLLARS ", 34}),
    amountName);

// Around the drop of "** " (kept up to 53 characters) and the 55 characters of the check line.
INSTANTIATE_TEST_SUITE_P(
    LengthLimits, AmountInWords,
    testing::Values(
        WordsCase{1103.01f, "** ONE THOUSAND ONE HUNDRED THREE and 01/100 DOLLARS ", 53},
        WordsCase{1111.01f, "ONE THOUSAND ONE HUNDRED ELEVEN and 01/100 DOLLARS ", 51},
        WordsCase{1115.01f, "ONE THOUSAND ONE HUNDRED FIFTEEN and 01/100 DOLLARS ", 52},
        WordsCase{1113.01f, "ONE THOUSAND ONE HUNDRED THIRTEEN and 01/100 DOLLARS ", 53},
        WordsCase{1117.01f, "ONE THOUSAND ONE HUNDRED SEVENTEEN and 01/100 DOLLARS ", 54},
        WordsCase{1121.01f, "ONE THOUSAND ONE HUNDRED TWENTY ONE and 01/100 DOLLARS ", 55},
        WordsCase{1124.01f, "ONE THOUSAND ONE HUNDRED TWENTY FOUR and 01/100 DOLLARS ", 56}),
    amountName);

TEST(AmountInWordsLimit, FiftyFiveCharactersIsTheLongestCheckLine) {
  EXPECT_EQ(MaxAmountWordsLength, 55u);
  EXPECT_LE(amountInWords(1121.01f)->size(), MaxAmountWordsLength);
  EXPECT_GT(amountInWords(1124.01f)->size(), MaxAmountWordsLength);
}

// Every cent below a dollar, then a stride through the dollars that meets every cent value
// and every digit position, up to the last one.
TEST(AmountInWordsLimit, CentAmountsUpToTheLimitAreWritten) {
  for (int cents = 1; cents <= 999999; cents += cents < 100 ? 1 : 97) {
    const float amount = static_cast<float>(cents) / 100.0f;
    const auto words = amountInWords(amount);
    ASSERT_TRUE(words.has_value()) << amount;
    ASSERT_TRUE(words->ends_with("DOLLARS ")) << amount;
  }
  EXPECT_TRUE(amountInWords(9999.99f).has_value());
}

// The padding to dddd.cc would never end for these; they must be turned away, not hang.
TEST(AmountInWordsLimit, AmountsThatCannotBeWritten) {
  const float unwritable[] = {10000.00f,
                              10000.01f,
                              12345.6f,
                              99999.99f,
                              1234567.0f,
                              1.0e7f,
                              9999.9999f,
                              12.345f,
                              9999.999f,
                              0.005f,
                              0.001f,
                              0.0f,
                              -0.0f,
                              -5.0f,
                              -0.05f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
  for (const float amount : unwritable) {
    EXPECT_FALSE(amountInWords(amount).has_value()) << amount;
  }
}

}  // namespace
}  // namespace tally::test
