#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "files/field_reader.h"
#include "support/case_name.h"

namespace tally {
namespace {

using test::CaseName;

// One read and what it must give: N[12.5] a number, T[abc] a text, N! or T! a read past the
// end of the file.
struct ReadCase {
  const char* name;
  std::string contents;
  std::vector<std::string> reads;
};

std::string describe(const std::optional<float>& value) {
  return value ? "N[" + std::to_string(*value) + "]" : "N!";
}

std::string describe(const std::optional<std::string>& value) {
  return value ? "T[" + *value + "]" : "T!";
}

std::string expectedText(const std::string& step) {
  if (step[0] == 'N' && step[1] == '[') {
    return "N[" + std::to_string(std::stof(step.substr(2))) + "]";
  }
  return step;
}

class FieldReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FieldReading, ReadsFieldsInTurn) {
  const ReadCase& c = GetParam();
  FieldReader reader(c.contents);
  for (const std::string& step : c.reads) {
    const std::string got =
        step[0] == 'N' ? describe(reader.readNumber()) : describe(reader.readText());
    EXPECT_EQ(got, expectedText(step)) << "in " << c.name;
  }
}

const ReadCase readCases[] = {
    {"number ends at comma", "12.5,3", {"N[12.5]", "N[3]", "N!"}},
    {"empty number is 0", ",,7", {"N[0]", "N[0]", "N[7]"}},
    {"leading zeros and points", "001234,.75,-3.2,-.5", {"N[1234]", "N[.75]", "N[-3.2]", "N[-.5]"}},
    {"blanks before a number are skipped", "   42,", {"N[42]", "N!"}},
    {"blank then comma ends one field", "12   ,5", {"N[12]", "N[5]"}},
    {"blank then line end ends one field", "12  \r\n5", {"N[12]", "N[5]"}},
    {"blank then other character starts the next field", "12 3,4", {"N[12]", "N[3]", "N[4]"}},
    {"the number text is the numeric value", "12abc,1E+07", {"N[12]", "N[1E7]"}},
    {"a number beyond single precision is the largest single",
     "1E99,-1E99",
     {"N[3.40282347e38]", "N[-3.40282347e38]"}},
    {"CR LF is one line end", "1\r\n2\r\n", {"N[1]", "N[2]", "N!"}},
    {"a lone LF is a line end", "1\n2\n", {"N[1]", "N[2]", "N!"}},
    {"a lone CR is a line end", "1\r2", {"N[1]", "N[2]", "N!"}},
    {"an empty line is an empty field", "1\r\n\r\n2", {"N[1]", "N[0]", "N[2]"}},
    {"a number at the physical end", "99", {"N[99]", "N!"}},
    {"blanks alone still make a field", "   ", {"N[0]", "N!"}},
    {"unquoted text without outer blanks", "  Water bill  ,x", {"T[Water bill]", "T[x]"}},
    {"unquoted text keeps inner blanks and runs past blanks", "a b c\r\nd", {"T[a b c]", "T[d]"}},
    {"a comma splits an unquoted text", "Acme, Inc.,12", {"T[Acme]", "T[Inc.]", "N[12]"}},
    {"quoted text keeps commas and blanks",
     "\" Hometown, ST  \",next",
     {"T[ Hometown, ST  ]", "T[next]"}},
    {"blanks after the closing quote, then the comma", "\"a\"   ,b", {"T[a]", "T[b]"}},
    {"blanks after the closing quote, then the line end", "\"a\"  \r\nb", {"T[a]", "T[b]"}},
    {"a character after the closing quote starts the next field",
     "\"a\"b,c",
     {"T[a]", "T[b]", "T[c]"}},
    {"an unclosed quote runs to the end", "\"abc,def\r\n", {"T[abc,def\r\n]", "T!"}},
    {"quoted text runs over line ends", "\"a\r\nb\",c", {"T[a\r\nb]", "T[c]"}},
    {"empty texts", ",\r\n\"\"", {"T[]", "T[]", "T[]", "T!"}},
    {"a quote inside an unquoted text is kept", "O\"Neil,x", {"T[O\"Neil]", "T[x]"}},
    {"Ctrl-Z ends the file", "abc\x1a,def", {"T[abc]", "T!"}},
    {"Ctrl-Z ends a quoted text", "\"abc\x1a\",d", {"T[abc]", "T!"}},
    {"Ctrl-Z first is an empty file",
     "\x1a"
     "1,2",
     {"N!", "T!"}},
    {"empty file", "", {"T!", "N!"}},
    {"a register line",
     "001234,05,12.5,\"ACME HARDWARE       \"\r\n",
     {"N[1234]", "N[5]", "N[12.5]", "T[ACME HARDWARE       ]", "N!"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, FieldReading, ::testing::ValuesIn(readCases), CaseName{});

TEST(FieldReader, HasMoreUntilEitherEnd) {
  FieldReader plain("a\r\nb\r\n");
  EXPECT_TRUE(plain.hasMore());
  plain.readText();
  EXPECT_TRUE(plain.hasMore());
  plain.readText();
  EXPECT_FALSE(plain.hasMore());

  FieldReader markedEnd("a\r\n\x1a\r\nmore");
  markedEnd.readText();
  EXPECT_FALSE(markedEnd.hasMore());

  EXPECT_FALSE(FieldReader("").hasMore());
  EXPECT_FALSE(FieldReader("\x1a").hasMore());
}

TEST(FieldReader, TheRestOfALineIsNotSkipped) {
  FieldReader reader("1,2,3\r\n4\r\n");
  EXPECT_EQ(reader.readNumber(), 1.0f);
  EXPECT_EQ(reader.readNumber(), 2.0f);
  EXPECT_EQ(reader.readNumber(), 3.0f);
  EXPECT_EQ(reader.readNumber(), 4.0f);
}

// Any bytes at all: every successful read consumes something, so a file of n bytes gives at
// most n successful reads, after which every read fails.
TEST(FieldReader, ArbitraryBytesAlwaysComeToAnEnd) {
  std::mt19937 random(1989);
  const std::string alphabet = std::string("0123456789.,-+E \"\r\n\x1a\t&Hab") + '\0';
  for (int round = 0; round < 2000; ++round) {
    std::string contents(random() % 64, '\0');
    for (char& ch : contents) {
      ch = (round % 2 == 0) ? alphabet[random() % alphabet.size()]
                            : static_cast<char>(random() % 256);
    }
    FieldReader reader(contents);
    std::size_t reads = 0;
    while (reader.hasMore()) {
      const bool ok =
          (reads % 3 == 0) ? reader.readNumber().has_value() : reader.readText().has_value();
      ASSERT_TRUE(ok) << "a read with input left failed";
      ASSERT_LE(++reads, contents.size());
    }
    EXPECT_FALSE(reader.readNumber().has_value());
    EXPECT_FALSE(reader.readText().has_value());
  }
}

TEST(FieldReader, ALongFieldIsReadWhole) {
  const std::string name(1 << 20, 'x');
  const std::string contents = "\"" + name + "\"," + std::string(1 << 20, '7');
  FieldReader reader(contents);
  EXPECT_EQ(reader.readText(), name);
  EXPECT_EQ(reader.readNumber(), std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace tally
