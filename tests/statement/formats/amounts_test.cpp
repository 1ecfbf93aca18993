// Amount texts of every statement format become exact whole cents, or are refused with the
// text they refused; no text is ever rounded.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "statement/formats/cents.h"
#include "support/case_name.h"

namespace {

using tally::statement::CentsText;

// Each value stands for one parser together with the decimal mark it is given; EitherMark takes no
// mark, as that parser finds it in the text.
enum class Syntax { Point, Comma, EitherMark, CsvPoint, CsvComma };

// A case expects either cents or an error. With an error set, cents is not looked at, and the
// table puts 0 there.
struct AmountCase {
  std::string name;
  Syntax syntax;
  std::string text;
  long long cents;  // when `error` is empty
  std::string error;
};

// Brings three parsers with different parameters to one signature, so that a single table and a
// single test body serve them all.
CentsText parse(Syntax syntax, const std::string& text) {
  switch (syntax) {
    case Syntax::Point:
      return tally::statement::decimalCents(text, '.');
    case Syntax::Comma:
      return tally::statement::decimalCents(text, ',');
    case Syntax::EitherMark:
      return tally::statement::eitherMarkCents(text);
    case Syntax::CsvPoint:
      return tally::statement::csvCents(text, '.');
    case Syntax::CsvComma:
      return tally::statement::csvCents(text, ',');
  }
  // The switch has no default, which lets a compiler warn when a new Syntax has no case. This
  // return just completes the path after it; the five values all return above.
  return std::int64_t{0};
}

class Amounts : public ::testing::TestWithParam<AmountCase> {};

TEST_P(Amounts, AreExactCentsOrRefused) {
  const AmountCase& c = GetParam();
  const CentsText result = parse(c.syntax, c.text);
  if (c.error.empty()) {
    // Stops before value() is read from a refusal, and shows the parser's own message.
    ASSERT_TRUE(result.ok()) << result.error().message();
    EXPECT_EQ(result.value(), c.cents);
  } else {
    // The whole message is compared, so the text must be quoted as it came in, blanks included: "
    // " gives amount " " is empty.
    EXPECT_EQ(result.error().message(), c.error);
  }
}

// Decimals are limited by count and by value: "1.23000" is 123 cents, "1.005" is no whole cent,
// and "1.000000" is refused for its sixth decimal although it is whole. With EitherMark a lone
// mark is the decimal one, so "1,234" means 1.234 and is refused, while the repeated comma in
// "1,234,567" groups thousands. Literals with UTF-8 bytes are split before digits because a hex
// escape takes in every hex digit after it: "\x92" "12" must not be joined.
INSTANTIATE_TEST_SUITE_P(
    Statement, Amounts,
    ::testing::Values(
        AmountCase{"point", Syntax::Point, "-316.67", -31667, ""},
        AmountCase{"plus_sign", Syntax::Point, "+0.01", 1, ""},
        AmountCase{"one_decimal", Syntax::Point, "12.5", 1250, ""},
        AmountCase{"no_decimals", Syntax::Point, "120", 12000, ""},
        AmountCase{"mark_without_decimals", Syntax::Comma, "107,", 10700, ""},
        AmountCase{"only_decimals", Syntax::Point, ".05", 5, ""},
        AmountCase{"leading_zeros", Syntax::Comma, "000000000473,17", 47317, ""},
        AmountCase{"five_decimals_zero", Syntax::Point, "1.23000", 123, ""},
        AmountCase{"blanks_around", Syntax::Point, "  4.20 \r", 420, ""},
        AmountCase{"third_decimal", Syntax::Point, "1.005", 0,
                   "amount \"1.005\" is not a whole number of cents"},
        AmountCase{"six_decimals", Syntax::Point, "1.000000", 0,
                   "amount \"1.000000\" has more than five decimals"},
        AmountCase{"dollar_sign_in_ofx", Syntax::Point, "$120", 0,
                   "amount \"$120\" is not an amount"},
        AmountCase{"empty", Syntax::Point, " ", 0, "amount \" \" is empty"},
        AmountCase{"sign_alone", Syntax::Point, "-", 0, "amount \"-\" is not an amount"},
        AmountCase{"mark_alone", Syntax::Point, ".", 0, "amount \".\" is not an amount"},
        AmountCase{"exponent", Syntax::Point, "1e5", 0, "amount \"1e5\" is not an amount"},
        AmountCase{"wrong_mark", Syntax::Comma, "9.49", 0, "amount \"9.49\" is not an amount"},
        AmountCase{"largest", Syntax::Point, "100000000000.00", 10'000'000'000'000, ""},
        AmountCase{"past_largest", Syntax::Point, "100000000000.01", 0,
                   "amount \"100000000000.01\" is too large"},
        AmountCase{"past_int64", Syntax::Point, "99999999999999999999999", 0,
                   "amount \"99999999999999999999999\" is too large"},
        AmountCase{"many_zeros_before", Syntax::Point, std::string(5000, '0') + "1.5", 150, ""},
        AmountCase{"either_point", Syntax::EitherMark, "-16.85", -1685, ""},
        AmountCase{"either_comma", Syntax::EitherMark, "-16,85", -1685, ""},
        AmountCase{"either_us_thousands", Syntax::EitherMark, "1,234,567.89", 123456789, ""},
        AmountCase{"either_european_thousands", Syntax::EitherMark, "-1.234,50", -123450, ""},
        AmountCase{"either_thousands_only", Syntax::EitherMark, "1,234,567", 123456700, ""},
        AmountCase{"either_bad_groups", Syntax::EitherMark, "12,34.50", 0,
                   "amount \"12,34.50\" is not an amount"},
        AmountCase{"either_two_marks", Syntax::EitherMark, "1.2.3,4", 0,
                   "amount \"1.2.3,4\" is not an amount"},
        AmountCase{"either_single_comma_is_decimal", Syntax::EitherMark, "1,234", 0,
                   "amount \"1,234\" is not a whole number of cents"},
        AmountCase{"csv_currency_sign", Syntax::CsvPoint, "$1,234.56", 123456, ""},
        AmountCase{"csv_euro_after", Syntax::CsvComma, "1.234,56 \xE2\x82\xAC", 123456, ""},
        AmountCase{"csv_code_before", Syntax::CsvPoint, "USD -5.00", -500, ""},
        AmountCase{"csv_parentheses", Syntax::CsvPoint, "($45.10)", -4510, ""},
        AmountCase{"csv_trailing_minus", Syntax::CsvComma, "12,00-", -1200, ""},
        AmountCase{"csv_minus_before_sign", Syntax::CsvPoint, "-$7.25", -725, ""},
        AmountCase{"csv_blank_thousands", Syntax::CsvComma, "1 234,50", 123450, ""},
        AmountCase{"csv_apostrophe_thousands", Syntax::CsvPoint, "1'234.50", 123450, ""},
        AmountCase{"csv_two_negatives", Syntax::CsvPoint, "(-5.00)", 0,
                   "amount \"(-5.00)\" is not an amount"},
        AmountCase{"csv_debit_word_not_dropped", Syntax::CsvPoint, "12.00 DR", 0,
                   "amount \"12.00 DR\" is not an amount"},
        AmountCase{"csv_unicode_minus", Syntax::CsvComma,
                   "\xE2\x88\x92"
                   "12,00",
                   -1200, ""},
        AmountCase{"csv_no_break_blanks", Syntax::CsvComma,
                   "1\xC2\xA0"
                   "234,50\xC2\xA0\xE2\x82\xAC",
                   123450, ""},
        AmountCase{"csv_pound_sign", Syntax::CsvPoint,
                   "-\xC2\xA3"
                   "3.10",
                   -310, ""},
        AmountCase{"csv_other_symbol_refused", Syntax::CsvPoint,
                   "\xE2\x80\x93"
                   "5.00",
                   0,
                   "amount \"\xE2\x80\x93"
                   "5.00\" is not an amount"},
        AmountCase{"csv_decimal_mark_is_comma", Syntax::CsvComma, "3,5", 350, ""},
        AmountCase{"csv_third_decimal", Syntax::CsvPoint, "$0.125", 0,
                   "amount \"$0.125\" is not a whole number of cents"}),
    tally::test::CaseName{});

// Signed overflow is undefined in C++, so addCents has to report the edge instead of stepping over
// it.
TEST(StatementAmounts, AddingStopsAtTheEdgeOf64Bits) {
  std::int64_t sum = INT64_MAX - 1;
  // Reaching INT64_MAX exactly still succeeds. The call also updates sum, which the next line
  // depends on.
  EXPECT_TRUE(tally::statement::addCents(sum, 1));
  // The same arguments now fail, because sum already stands at the maximum.
  EXPECT_FALSE(tally::statement::addCents(sum, 1));
}

// The texts use a point and no thousands separators.
TEST(StatementAmounts, CentsTextShowsTwoDecimalsAndTheSign) {
  // The sign can't come from the whole part: -5 / 100 is 0 in integer division, which would lose
  // the minus.
  EXPECT_EQ(tally::statement::centsText(-5), "-0.05");
  EXPECT_EQ(tally::statement::centsText(123456), "1234.56");
  // INT64_MIN has no positive counterpart in 64 bits, so plain negation before printing would
  // overflow. Its digits are 9223372036854775808, with the point before the last two.
  EXPECT_EQ(tally::statement::centsText(INT64_MIN), "-92233720368547758.08");
}

}  // namespace
