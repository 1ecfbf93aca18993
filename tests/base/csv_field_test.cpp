// CSV fields: quoted exactly where a comma, a quote or a line end needs it, short fields and
// long ones alike, and the same rows into a string and into a buffered output.
#include "base/csv_field.h"

#include <gtest/gtest.h>

#include <string>

#include "base/buffered_output.h"

namespace tally::csv {
namespace {

TEST(CsvField, QuotedWhereItMustBeAndItsQuotesDoubled) {
  struct Case {
    std::string text;
    std::string field;
  };
  const std::string longText(40, 'n');
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"\"", "\"\"\"\""},
      {"\"\"", "\"\"\"\"\"\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\nend", "\"line\nend\""},
      {"cr\r", "\"cr\r\""},
      // Long fields are searched another way than short ones: the special byte anywhere.
      {longText, longText},
      {longText + ",", "\"" + longText + ",\""},
      {"\"" + longText, "\"\"\"" + longText + "\""},
      {longText + "\n" + longText, "\"" + longText + "\n" + longText + "\""},
      {longText + "\r", "\"" + longText + "\r\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(field(c.text), c.field) << c.text;
  }
}

TEST(CsvField, ARowIsTheSameInAStringAndInABufferedOutput) {
  const auto writeRow = [](auto& out) { appendRow(out, {"a", "", "b,c", "d\"e"}); };
  std::string direct;
  writeRow(direct);
  EXPECT_EQ(direct, "a,,\"b,c\",\"d\"\"e\"\r\n");
  EXPECT_EQ(textOf([&](BufferedOutput& out) { writeRow(out); }), direct);
}

}  // namespace
}  // namespace tally::csv
