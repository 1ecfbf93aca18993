#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/amounts.h"
#include "core/number_formats.h"
#include "core/typed_answers.h"

namespace tally {
namespace {

TEST(RoundToCents, HalvesGoUpFromTheHeldSingle) {
  struct Case {
    float amount;
    float cents;
  };
  const std::vector<Case> cases = {
      {12.345f, 12.35f},  // held slightly above the half
      {1.005f, 1.00f},    // held slightly below the half
      {0.125f, 0.13f},   {-0.125f, -0.12f},       {-0.126f, -0.13f}, {12.5f, 12.5f},
      {0.0f, 0.0f},      {99999.994f, 99999.99f}, {2.675f, 2.67f},  // held slightly below
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roundToCents(c.amount), c.cents) << c.amount;
  }
}

TEST(RoundToCents, ExtremesStayFinite) {
  EXPECT_EQ(roundToCents(FLT_MAX), FLT_MAX);
  EXPECT_EQ(roundToCents(-FLT_MAX), -FLT_MAX);
  EXPECT_TRUE(std::isinf(roundToCents(std::numeric_limits<float>::infinity())));
  EXPECT_TRUE(std::isnan(roundToCents(std::numeric_limits<float>::quiet_NaN())));
}

struct FormatCase {
  std::string_view pattern;
  float value;
  std::string_view text;
};

TEST(FormatNumber, PatternsInUse) {
  const std::vector<FormatCase> cases = {
      {MoneyFormat, 12.5f, "$   12.50"},
      {MoneyFormat, -3.25f, "$   -3.25"},
      {MoneyFormat, 0.0f, "$    0.00"},
      {MoneyFormat, 0.05f, "$    0.05"},
      {MoneyFormat, -0.05f, "$   -0.05"},
      {MoneyFormat, 99999.99f, "$99999.99"},
      {MoneyFormat, -9999.99f, "$-9999.99"},
      {MoneyFormat, 100000.0f, "$%100000.00"},
      {MoneyFormat, -10000.0f, "$%-10000.00"},
      {"####.##", 9999.996f, "%10000.00"},  // rounding pushes it out of the field
      {MoneyFormat, 1.005f, "$    1.00"},   // held below the half
      {MoneyFormat, 0.995f, "$    1.00"},   // held above the half
      {MoneyFormat, 0.125f, "$    0.13"},   // an exact half goes away from zero
      {MoneyFormat, -0.125f, "$   -0.13"},
      {MoneyFormat, -0.004f, "$    0.00"},  // no sign on a value shown as zero
      {MoneyFormat, 1234.5f, "$ 1234.50"},
      {"#####.##", 0.05f, "    0.05"},
      {"######", 150007.0f, "150007"},
      {"######", 123.0f, "   123"},
      {"######", 1000000.0f, "%1000000"},
      {"#####", 31589.0f, "31589"},
      {"####", 101.0f, " 101"},
      {"####", 2.5f, "   3"},
      {"###", 7.0f, "  7"},
      {"###", -0.4f, "  0"},
      {"####.##", 35.75f, "  35.75"},
      {"####.##", 12345.0f, "%12345.00"},
      {"##. ", 5.0f, " 5. "},
      {"##. ", 21.0f, "21. "},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(formatNumber(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
  }
  EXPECT_EQ(moneyText(12.5f), "$   12.50");
}

TEST(FormatNumber, OddPatternsFillOnlyTheirFirstField) {
  const std::vector<FormatCase> cases = {
      {"#.##", -0.5f, "-.50"},  // the "0" gives way to the sign
      {".##", 0.5f, ".50"},    {".##", 1.0f, "%1.00"},           {"no digits", 5.0f, "no digits"},
      {"", 5.0f, ""},          {"a ## b ##", 7.0f, "a  7 b ##"},  // only the first field is filled
      {"#.", 0.0f, "0."},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(formatNumber(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
  }
}

TEST(FormatNumber, ExtremeValuesGiveShortTexts) {
  EXPECT_EQ(formatNumber(MoneyFormat, 1e30f), "$%1000000015047466219876688855040.00");
  EXPECT_EQ(formatNumber(MoneyFormat, -FLT_MAX), "$%-340282346638528859811704183484516925440.00");
  EXPECT_LT(formatNumber(MoneyFormat, -FLT_MAX).size(), 60u);
  EXPECT_EQ(formatNumber(MoneyFormat, std::numeric_limits<float>::infinity()), "$%INF");
  EXPECT_EQ(formatNumber(MoneyFormat, -std::numeric_limits<float>::infinity()), "$%-INF");
  EXPECT_EQ(formatNumber(MoneyFormat, std::numeric_limits<float>::quiet_NaN()), "$%NAN");
  EXPECT_EQ(formatNumber(MoneyFormat, std::numeric_limits<float>::denorm_min()), "$    0.00");
  // Decimals beyond the exact expansion of a single are zeros.
  const std::string manyDecimals = "#." + std::string(200, '#');
  EXPECT_EQ(formatNumber(manyDecimals, 0.5f), "0.5" + std::string(199, '0'));
}

TEST(PlainNumber, SevenSignificantDigits) {
  struct Case {
    float value;
    std::string_view plain;
  };
  const std::vector<Case> cases = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {123.0f, " 123"},
      {-12.5f, "-12.5"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0.1f, " .1"},
      {0.05f, " .05"},
      {0.01f, " .01"},  // held below .01, but its seven digits round up to .01
      {123456.78f, " 123456.8"},
      {99999.99f, " 99999.99"},
      {1234567.5f, " 1234568"},  // an exact half goes up
      {1234566.5f, " 1234567"},
      {9999999.0f, " 9999999"},
      // Whole numbers below 1E+07 are written digit for digit; those from it on, and a half
      // that rounds to a whole seven digits, are not.
      {1.0f, " 1"},
      {-150141.0f, "-150141"},
      {-9999999.0f, "-9999999"},
      {8388607.5f, " 8388608"},
      {16777216.0f, " 1.677722E+07"},
      {1e-6f, " 1E-06"},  // held as 9.99999997E-07: the carry moves the exponent
      {1e11f, " 1E+11"},  // held as 99999997952
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-1e7f, "-1E+07"},
      {0.005f, " 5E-03"},
      {0.009999f, " 9.999E-03"},
      {1.5e-10f, " 1.5E-10"},
      {FLT_MAX, " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plainNumber(c.value), c.plain) << c.value;
  }
  EXPECT_EQ(plainNumber(std::numeric_limits<float>::infinity()), " INF");
  EXPECT_EQ(plainNumber(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(plainNumber(std::numeric_limits<float>::quiet_NaN()), " NAN");
}

TEST(NumberText, DataFileForms) {
  struct Case {
    float value;
    std::string_view text;
  };
  const std::vector<Case> cases = {{0.05f, ".05"},           {1000.0f, "1000"}, {-12.5f, "-12.5"},
                                   {123456.78f, "123456.8"}, {12.50f, "12.5"},  {100.00f, "100"},
                                   {0.75f, ".75"},           {0.0f, "0"},       {35.75f, "35.75"},
                                   {150007.0f, "150007"},    {250.0f, "250"},   {0.1f, ".1"},
                                   {9999.99f, "9999.99"}};
  for (const Case& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << c.value;
  }
}

TEST(NumberText, ReadsBackToTheSevenDigitValue) {
  for (const float value : {0.05f, 12.5f, 123456.78f, -0.5f, 1e7f, 0.005f, 1e30f, 9999.99f}) {
    const float back = toSingle(numericValue(numberText(value)));
    EXPECT_EQ(numberText(back), numberText(value)) << value;
  }
  EXPECT_EQ(toSingle(numericValue(numberText(123456.78f))), 123456.8f);
}

TEST(NumericValue, ReadsTheNumberAtTheStart) {
  struct Case {
    std::string_view text;
    double value;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"abc", 0},
      {"7", 7},
      {"7abc", 7},
      {"12abc", 12},
      {"1 2", 12},
      {" \t\n-3.2", -3.2},
      {"- 5", -5},
      {".75", 0.75},
      {"-.5", -0.5},
      {"+4", 4},
      {"1,250", 1},
      {"1e3", 1000},
      {"1D2", 100},
      {"2.5E-1", 0.25},
      {"1 E - 2", 0.01},
      {"1E", 1},
      {"1E+", 1},
      {"+-5", 0},
      {".", 0},
      {"-", 0},
      {"E5", 0},
      {"&H1F", 31},
      {"&h1f", 31},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&18", 1},
      {"&H", 0},
      {"&X", 0},
      {"-&H1F", 0},
      {"12%", 12},
      {"0.000", 0},
      {"007", 7},
      {"1e-400", 0},
      {"\x80\xff"
       "5",
       0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_FALSE(std::signbit(numericValue("-0")));
}

TEST(NumericValue, AbsurdInputsStayBounded) {
  EXPECT_EQ(numericValue("1e99999999999999999999999"), HUGE_VAL);
  EXPECT_EQ(numericValue("-1e400"), -HUGE_VAL);
  EXPECT_EQ(numericValue("1e-99999999999999999999999"), 0.0);
  EXPECT_EQ(numericValue("&H" + std::string(300, 'F')), HUGE_VAL);
  // Thousands of digits keep their magnitude and their rounding.
  EXPECT_DOUBLE_EQ(numericValue("0." + std::string(2000, '0') + "5e2001"), 5.0);
  EXPECT_DOUBLE_EQ(numericValue(std::string(300, '9')), 1e300);
  EXPECT_DOUBLE_EQ(numericValue("1" + std::string(1000, '0') + "e-1000"), 1.0);
  // Just above the half way between 1 and the next double, with the deciding digit far out.
  const std::string aboveHalf =
      "1.00000000000000011102230246251565404236316680908203125" + std::string(1000, '0') + "1";
  EXPECT_EQ(numericValue(aboveHalf), 1.0000000000000002);
  EXPECT_EQ(toSingle(numericValue("1e300")), HUGE_VALF);
  EXPECT_EQ(toSingle(numericValue("-1e300")), -HUGE_VALF);
}

struct NumberAnswerCase {
  std::string_view line;
  AnswerError error;
  float value;
};

TEST(NumberAnswer, WholeLineIsOneNumber) {
  const std::vector<NumberAnswerCase> cases = {
      {"", AnswerError::None, 0},
      {"   ", AnswerError::None, 0},
      {"1250", AnswerError::None, 1250},
      {" 12.5 ", AnswerError::None, 12.5f},
      {"1 250", AnswerError::None, 1250},
      {"-3.2", AnswerError::None, -3.2f},
      {".", AnswerError::None, 0},
      {"1e3", AnswerError::None, 1000},
      {"&H1F", AnswerError::None, 31},
      {"0.1", AnswerError::None, 0.1f},
      {"1,250.00", AnswerError::RedoFromStart, 0},
      {"12,", AnswerError::RedoFromStart, 0},
      {"12abc", AnswerError::RedoFromStart, 0},
      {"abc", AnswerError::RedoFromStart, 0},
      {"-", AnswerError::RedoFromStart, 0},
      {"+", AnswerError::RedoFromStart, 0},
      {"&H", AnswerError::RedoFromStart, 0},
      {"1.2.3", AnswerError::RedoFromStart, 0},
      {"\"5\"", AnswerError::RedoFromStart, 0},
      {"5\r", AnswerError::RedoFromStart, 0},
      {"3.4028234e38", AnswerError::None, FLT_MAX},  // the nearest single
      {"3.4028235e38", AnswerError::Overflow, 0},    // just above the largest single
      {"3.5e38", AnswerError::Overflow, 0},
      {"-1e39", AnswerError::Overflow, 0},
      {"1e99999", AnswerError::Overflow, 0},
      {"1e-50", AnswerError::None, 0},
  };
  for (const NumberAnswerCase& c : cases) {
    const NumberAnswer answer = parseNumberAnswer(c.line);
    EXPECT_EQ(answer.error, c.error) << '"' << c.line << '"';
    EXPECT_EQ(answer.value, c.value) << '"' << c.line << '"';
  }
}

TEST(WholeNumberAnswer, RoundsHalvesToEvenWithinSixteenBits) {
  const std::vector<NumberAnswerCase> cases = {
      {"", AnswerError::None, 0},
      {"101", AnswerError::None, 101},
      {"2.5", AnswerError::None, 2},
      {"3.5", AnswerError::None, 4},
      {"-2.5", AnswerError::None, -2},
      {"2.51", AnswerError::None, 3},
      {"32767", AnswerError::None, 32767},
      {"32767.4", AnswerError::None, 32767},
      {"-32768.5", AnswerError::None, -32768},
      {"32767.5", AnswerError::Overflow, 0},
      {"-32769", AnswerError::Overflow, 0},
      {"40000", AnswerError::Overflow, 0},
      {"1e39", AnswerError::Overflow, 0},
      {"12a", AnswerError::RedoFromStart, 0},
  };
  for (const NumberAnswerCase& c : cases) {
    const NumberAnswer answer = parseWholeNumberAnswer(c.line);
    EXPECT_EQ(answer.error, c.error) << '"' << c.line << '"';
    EXPECT_EQ(answer.value, c.value) << '"' << c.line << '"';
  }
}

TEST(RoundHalfToEven, AHalfGoesToTheEvenNeighbour) {
  EXPECT_EQ(roundHalfToEven(0.5), 0);
  EXPECT_EQ(roundHalfToEven(1.5), 2);
  EXPECT_EQ(roundHalfToEven(-1.5), -2);
  EXPECT_EQ(roundHalfToEven(-0.4), 0);
  EXPECT_EQ(roundHalfToEven(45.0), 45);
  EXPECT_TRUE(std::isinf(roundHalfToEven(HUGE_VAL)));
}

TEST(TextAnswer, QuotesCommasAndBlanks) {
  struct Case {
    std::string_view line;
    AnswerError error;
    std::string_view text;
  };
  const std::vector<Case> cases = {
      {"", AnswerError::None, ""},
      {"    ", AnswerError::None, ""},
      {"ACME HARDWARE", AnswerError::None, "ACME HARDWARE"},
      {"   padded   ", AnswerError::None, "padded"},
      {"say \"hi\"", AnswerError::None, "say \"hi\""},
      {"\"Smith, John\"", AnswerError::None, "Smith, John"},
      {"  \" kept blanks \"  ", AnswerError::None, " kept blanks "},
      {"\"open quote", AnswerError::None, "open quote"},
      {"\"\"", AnswerError::None, ""},
      {"Smith, John", AnswerError::RedoFromStart, ""},
      {"trailing,", AnswerError::RedoFromStart, ""},
      {",", AnswerError::RedoFromStart, ""},
      {"\"quoted\",more", AnswerError::RedoFromStart, ""},
      {"\"quoted\" x", AnswerError::RedoFromStart, ""},
      {"\t tab", AnswerError::None, "\t tab"},
  };
  for (const Case& c : cases) {
    const TextAnswer answer = parseTextAnswer(c.line);
    EXPECT_EQ(answer.error, c.error) << '"' << c.line << '"';
    EXPECT_EQ(answer.value, c.text) << '"' << c.line << '"';
  }
}

// Every byte value, alone and around digits, goes through every reader without harm.
TEST(NumberReaders, AcceptAnyBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    for (const std::string& text :
         {std::string(1, c), "1" + std::string(1, c) + "2", "&H" + std::string(1, c),
          "1E" + std::string(1, c), "\"" + std::string(1, c)}) {
      EXPECT_FALSE(std::isnan(numericValue(text)));
      EXPECT_NE(parseNumberAnswer(text).error, AnswerError::Overflow);
      (void)parseWholeNumberAnswer(text);
      (void)parseTextAnswer(text);
      EXPECT_LT(formatNumber(text, 1.0f).size(), 50u);
    }
  }
}

}  // namespace
}  // namespace tally
