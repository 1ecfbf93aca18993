#include "files/register_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "files/field_reader.h"
#include "support/case_name.h"

namespace tally {
namespace {

using test::CaseName;

struct EntryFields {
  float docNumber;
  float accountCode;
  float amount;
  const char* payee;
};

struct LineCase {
  const char* name;
  EntryFields fields;
  const char* line;

  RegisterEntry entry() const {
    return {fields.docNumber, fields.accountCode, fields.amount, fields.payee};
  }
};

class RegisterLineForm : public ::testing::TestWithParam<LineCase> {};

TEST_P(RegisterLineForm, IsWrittenByteForByte) {
  EXPECT_EQ(registerLine(GetParam().entry()), std::string(GetParam().line) + "\r\n")
      << GetParam().name;
}

const LineCase lineCases[] = {
    {"check", {1234, 5, 12.5f, "ACME HARDWARE"}, "001234,05,12.5,\"ACME HARDWARE       \""},
    {"cleared check",
     {501234, 5, 12.5f, "ACME HARDWARE"},
     "501234,05,12.5,\"ACME HARDWARE       \""},
    {"deposit", {150007, 50, 250, "<< DEPOSIT >>"}, "150007,50,250,\"<< DEPOSIT >>       \""},
    {"withdrawal",
     {31589, 49, 35.75f, "^ AUTO WITHDRAWAL ^"},
     "031589,49,35.75,\"^ AUTO WITHDRAWAL ^ \""},
    {"small check number", {101, 1, 1, "A"}, "000101,01,1,\"A                   \""},
    {"document number 100000", {100000, 10, 1, "A"}, "100000,10,1,\"A                   \""},
    {"cleared deposit", {650012, 50, 1, "A"}, "650012,50,1,\"A                   \""},
    {"amount below 1", {1, 1, 0.05f, "A"}, "000001,01,.05,\"A                   \""},
    {"whole amount", {1, 1, 1000, "A"}, "000001,01,1000,\"A                   \""},
    {"negative amount", {1, 1, -12.5f, "A"}, "000001,01,-12.5,\"A                   \""},
    {"zero amount", {1, 1, 0, "A"}, "000001,01,0,\"A                   \""},
    {"long payee is cut",
     {1, 1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
     "000001,01,1,\"ABCDEFGHIJKLMNOPQRST\""},
    {"empty payee", {1, 1, 1, ""}, "000001,01,1,\"                    \""},
    {"payee with commas", {1, 1, 1, "Smith, Jones, Co"}, "000001,01,1,\"Smith, Jones, Co    \""},
    // Values the fixed fields have no room for.
    {"negative check number", {-12, 1, 1, "A"}, "-00012,01,1,\"A                   \""},
    {"lowest check number", {-32768, 1, 1, "A"}, "-32768,01,1,\"A                   \""},
    {"document number cleared twice",
     {1125001, 48, 5, "A"},
     "1125001,48,5,\"A                   \""},
    {"document number with a fraction",
     {100.5f, 1, 1, "A"},
     "000100.5,01,1,\"A                   \""},
    {"negative fraction", {-0.25f, 1, 1, "A"}, "-00000.25,01,1,\"A                   \""},
    // Were it written 000000, a lone entry would read back as an empty register.
    {"tiny document number keeps its digit",
     {1e-9f, 1, 1, "A"},
     "000000.000000001,01,1,\"A                   \""},
    {"account code half rounds to even",
     {1, 12.5f, 1, "A"},
     "000001,12,1,\"A                   \""},
    {"account code half rounds up to even",
     {1, 13.5f, 1, "A"},
     "000001,14,1,\"A                   \""},
    {"account code over 99", {1, 100, 1, "A"}, "000001,100,1,\"A                   \""},
    {"negative account code", {1, -3, 1, "A"}, "000001,-3,1,\"A                   \""},
    {"double quote becomes an apostrophe",
     {1, 1, 1, "Say \"hi\""},
     "000001,01,1,\"Say 'hi'            \""},
    {"control characters become blanks",
     {1, 1, 1,
      "a\r\nb\x1a"
      "c\td"},
     "000001,01,1,\"a  b c d            \""},
};

INSTANTIATE_TEST_SUITE_P(Examples, RegisterLineForm, ::testing::ValuesIn(lineCases), CaseName{});

// What a register line reads back as: the payee as its 20-character field.
RegisterEntry asStored(RegisterEntry entry) {
  const std::string line = registerLine(entry);
  const std::size_t open = line.find('"');
  entry.payee = line.substr(open + 1, PayeeFieldWidth);
  entry.accountCode = std::nearbyint(entry.accountCode);
  return entry;
}

class RegisterLineRoundTrip : public ::testing::TestWithParam<LineCase> {};

TEST_P(RegisterLineRoundTrip, ReadsBackTheValuesWritten) {
  const std::string line = registerLine(GetParam().entry());
  FieldReader reader(line);
  RegisterEntry read{-1, -1, -1, "old"};
  ASSERT_TRUE(readRegisterRecord(reader, read));
  EXPECT_EQ(read, asStored(GetParam().entry())) << line;
  EXPECT_FALSE(reader.hasMore()) << "the line end belongs to the record";
}

// Every line the program writes passes the strict mode, which reads the same values.
TEST_P(RegisterLineRoundTrip, TheStrictModeReadsTheSameValues) {
  const std::string line = registerLine(GetParam().entry());
  FieldReader reader(line);
  RegisterEntry read{-1, -1, -1, "old"};
  EXPECT_EQ(readRegisterRecordStrictly(reader, read), std::nullopt) << line;
  EXPECT_EQ(read, asStored(GetParam().entry())) << line;
  EXPECT_FALSE(reader.hasMore());
}

INSTANTIATE_TEST_SUITE_P(Examples, RegisterLineRoundTrip, ::testing::ValuesIn(lineCases),
                         CaseName{});

TEST(RegisterLineRoundTrip, AmountKeepsSevenSignificantDigits) {
  const std::string line = registerLine({1, 1, 123456.78f, "A"});
  EXPECT_EQ(line, "000001,01,123456.8,\"A                   \"\r\n");
  FieldReader reader(line);
  RegisterEntry read;
  ASSERT_TRUE(readRegisterRecord(reader, read));
  EXPECT_EQ(read.amount, 123456.8f);
}

TEST(RegisterLineRoundTrip, DocumentNumberFractionKeepsSevenSignificantDigits) {
  const std::string line = registerLine({999999.94f, 1, 1, "A"});
  EXPECT_EQ(line, "999999.9,01,1,\"A                   \"\r\n");
  FieldReader reader(line);
  RegisterEntry read;
  ASSERT_TRUE(readRegisterRecord(reader, read));
  EXPECT_EQ(read.docNumber, 999999.9f);
}

TEST(ReadRegisterRecord, AFieldThatFailsKeepsItsValueAndTheOnesAfterIt) {
  FieldReader reader("001234,05");
  RegisterEntry entry{7, 8, 9, "old"};
  EXPECT_FALSE(readRegisterRecord(reader, entry));
  EXPECT_EQ(entry, (RegisterEntry{1234, 5, 9, "old"}));
}

struct StrictCase {
  const char* contents;
  // The fault of the first line read, or "" when it is a record.
  const char* fault;
};

TEST(ReadRegisterRecordStrictly, NamesWhatIsWrongWithALineTheProgramWouldMisread) {
  const StrictCase cases[] = {
      {"001042,02,abc,\"Rent\"\r\n", "the amount is not a number: \"abc\""},
      {"001043,05,12,50,\"Water\"\r\n",
       "a comma after the payee (a payee with commas needs double quotes)"},
      {"001041,01,84.12,\"Corner Market\r\n001041,01,84.12,\"X\"\r\n",
       "the payee's double quote is not closed"},
      {"001041,01,84.12,\"Corner Market", "the payee's double quote is not closed"},
      {"   \r\n001041,01,1,\"A\"\r\n", "an empty line before the end of the file"},
      {"001041,01,84.12\r\n", "the line ends after the amount"},
      {"001041,01\n", "the line ends after the account code"},
      {"001041,", "the account code is missing"},
      {"001041,,1,\"C\"\n", "the account code is missing"},
      {",01,1,\"C\"\n", "the document number is missing"},
      {"001041,01,84.12,\"A\" B\r\n", "unexpected text after the payee"},
      {"001041,01,84.12,\"A\",\r\n", "unexpected text after the payee"},
      {"001041 05,01,1,\"A\"\r\n", "unexpected text after the document number"},
      {"garbage\r\n", "the document number is not a number: \"garbage\""},
      {"1.2.3,01,1,\"A\"\r\n", "the document number is not a number: \"1.2.3\""},
      {"001041,01,1E,\"A\"\r\n", "the amount is not a number: \"1E\""},
      // A long line of another program's bytes is not told back whole.
      {"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ\r\n",
       "the document number is not a number: \"0123456789abcdefghijklmnopqrstuvwxyzABCD\"..."},
      // Records: blanks around fields, another line end, forms a person types, no payee.
      {"  001041 , 01 ,  84.12 ,  \"Corner Market\"  \r\n", ""},
      {"001041,01,-.5,Bob \"Q\" Smith\n", ""},
      {"031589,49,1.5E+2,\"^ AUTO WITHDRAWAL ^ \"\r", ""},
      {"001041,01,1,\r\n", ""},
      {"001041,01,1,", ""},
  };
  for (const StrictCase& c : cases) {
    FieldReader reader(c.contents);
    RegisterEntry entry;
    const auto fault = readRegisterRecordStrictly(reader, entry);
    EXPECT_EQ(fault.value_or(""), c.fault) << c.contents;
  }
}

TEST(ReadRegisterRecordStrictly, ReadsWhatTheLenientReadingReadsAndStopsAtTheNextLine) {
  const std::string contents =
      "  001041 , 01 ,  84.12 ,  \"Corner, Market\"  \r\n"
      "001042,02,-.5,Bob \"Q\" Smith\n"
      "031589,49,1.5E+2,\"^ AUTO WITHDRAWAL ^ \"";
  FieldReader lenient(contents);
  FieldReader strict(contents);
  for (int line = 1; line <= 3; ++line) {
    RegisterEntry leniently;
    RegisterEntry strictly;
    ASSERT_TRUE(readRegisterRecord(lenient, leniently));
    ASSERT_EQ(readRegisterRecordStrictly(strict, strictly), std::nullopt) << line;
    EXPECT_EQ(strictly, leniently) << line;
  }
  EXPECT_FALSE(strict.hasMore());
}

}  // namespace
}  // namespace tally
