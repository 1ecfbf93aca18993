// One check on the printer: its 17 lines, the double-strike prefix, the "*" fill and the
// printer's break of very long fields.
#include <gtest/gtest.h>

#include <string>

#include "checks/check_form.h"
#include "devices/printer.h"
#include "devices/string_printer_sink.h"

namespace tally::test {
namespace {

std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

std::size_t lineEnds(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

class CheckForm : public testing::Test {
 protected:
  std::string print(const AutoPayee& check, std::string_view date, std::string_view words,
                    bool bold) {
    printCheckForm(printer, check, date, words, bold);
    return sink.output();
  }

  StringPrinterSink sink;
  Printer printer{sink};
  const AutoPayee acme{
      "ACME HARDWARE", "12 MAIN STREET", "SPRINGFIELD IL 62701", "SHELVES", 12.5f, 5};
  static constexpr std::string_view TwelveFifty = "** TWELVE and 50/100 DOLLARS ";
};

// Everything after the first line is the same on a plain and on a bold check.
std::string linesTwoToSeventeen() {
  return "\r\n"
         "\r\n" +
         blanks(45) + "  12.50\r\n" +
         "** TWELVE and 50/100 DOLLARS **************************\r\n" + "\r\n" +
         "       ACME HARDWARE\r\n" + "       12 MAIN STREET\r\n" +
         "       SPRINGFIELD IL 62701\r\n" + "\r\n" + "  For: SHELVES\r\n" +
         "\r\n\r\n\r\n\r\n\r\n\r\n";
}

TEST_F(CheckForm, PlainCheckLines) {
  const std::string expected = blanks(46) + "Jan 31, 2026\r\n" + linesTwoToSeventeen();
  EXPECT_EQ(print(acme, "Jan 31, 2026", TwelveFifty, false), expected);
  EXPECT_EQ(lineEnds(expected), 17u);
}

TEST_F(CheckForm, BoldCheckBeginsWithDoubleStrikeAndMovesTheDateLeft) {
  const std::string expected = "\x1bG" + blanks(45) + "Jan 31, 2026\r\n" + linesTwoToSeventeen();
  EXPECT_EQ(print(acme, "Jan 31, 2026", TwelveFifty, true), expected);
}

TEST_F(CheckForm, DoubleStrikeStaysOnBetweenBoldChecks) {
  print(acme, "Jan 31, 2026", TwelveFifty, true);
  const std::string both = print(acme, "Jan 31, 2026", TwelveFifty, true);
  const std::string one = "\x1bG" + blanks(45) + "Jan 31, 2026\r\n" + linesTwoToSeventeen();
  EXPECT_EQ(both, one + one);
  EXPECT_EQ(both.find("\x1bH"), std::string::npos);
}

TEST_F(CheckForm, PlainCheckSendsNoControlCodesButLineEnds) {
  const std::string bytes = print(acme, "Jan 31, 2026", TwelveFifty, false);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto ch = static_cast<unsigned char>(bytes[i]);
    if (ch == '\r') {
      ASSERT_EQ(bytes.at(i + 1), '\n') << "at " << i;
    } else if (ch == '\n') {
      ASSERT_EQ(bytes.at(i - 1), '\r') << "at " << i;
    } else {
      ASSERT_GE(ch, 32) << "at " << i;
    }
  }
}

// A payee file written by hand may hold tabs and escapes; the printer gets blanks for them,
// and only the program's own double-strike sequence.
TEST_F(CheckForm, ControlCharactersOfTheFieldsArePrintedAsBlanks) {
  const AutoPayee written{
      "ACME\tHARDWARE", "12\x1b[2J MAIN\x7fSTREET", "SPRINGFIELD\x1aIL", "SHE\rLVES\x0c", 12.5f, 5};
  const AutoPayee blanked{
      "ACME HARDWARE", "12 [2J MAIN STREET", "SPRINGFIELD IL", "SHE LVES ", 12.5f, 5};
  StringPrinterSink blankedSink;
  Printer blankedPrinter{blankedSink};
  printCheckForm(blankedPrinter, blanked, "Jan 31, 2026", TwelveFifty, true);
  const std::string bytes = print(written, "Jan 31, 2026", TwelveFifty, true);
  EXPECT_EQ(bytes, blankedSink.output());
  EXPECT_EQ(bytes.find('\x1b'), 0u);
  EXPECT_EQ(bytes.find('\x1b', 1), std::string::npos);
}

TEST_F(CheckForm, WordsOfFiftyFiveCharactersGetNoFill) {
  const std::string words = "ONE THOUSAND ONE HUNDRED TWENTY ONE and 01/100 DOLLARS ";
  ASSERT_EQ(words.size(), 55u);
  AutoPayee check = acme;
  check.amount = 1121.01f;
  const std::string bytes = print(check, "Jan 31, 2026", words, false);
  EXPECT_NE(bytes.find("\r\n" + blanks(45) + "1121.01\r\n" + words + "\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find('*'), std::string::npos);
}

TEST_F(CheckForm, AmountInFigures) {
  const std::pair<float, std::string> cases[] = {
      {0.05f, "   0.05"}, {45.5f, "  45.50"}, {4321.0f, "4321.00"}, {9999.99f, "9999.99"}};
  for (const auto& [amount, figures] : cases) {
    StringPrinterSink caseSink;
    Printer casePrinter{caseSink};
    AutoPayee check = acme;
    check.amount = amount;
    printCheckForm(casePrinter, check, "Jan 31, 2026", "** WORDS ", false);
    EXPECT_NE(caseSink.output().find("\r\n\r\n\r\n" + blanks(45) + figures + "\r\n** WORDS ****"),
              std::string::npos)
        << amount;
  }
}

TEST_F(CheckForm, EmptyFieldsStillTakeTheirLines) {
  const std::string bytes =
      print(AutoPayee{"", "", "", "", 1.0f, 0}, "Jan 1, 2026", "** ONE DOLLARS ", false);
  EXPECT_EQ(lineEnds(bytes), 17u);
  EXPECT_NE(bytes.find("\r\n\r\n       \r\n       \r\n       \r\n\r\n  For: \r\n"),
            std::string::npos);
}

// A field that fills the 80 positions gets the printer's own line end and then an empty line;
// a longer one runs on into the next line. Either way the rest of the check moves down.
TEST_F(CheckForm, VeryLongFieldsBreakAtEightyPositions) {
  AutoPayee check = acme;
  check.name = std::string(73, 'N');
  check.address = std::string(75, 'A');
  const std::string bytes = print(check, "Jan 31, 2026", TwelveFifty, false);
  EXPECT_EQ(lineEnds(bytes), 19u);
  EXPECT_NE(bytes.find("\r\n\r\n" + blanks(7) + std::string(73, 'N') + "\r\n\r\n" + blanks(7) +
                       std::string(73, 'A') + "\r\nAA\r\n       SPRINGFIELD IL 62701\r\n"),
            std::string::npos);
}

TEST_F(CheckForm, DateOfThirtyFourCharactersFillsTheFirstLine) {
  const std::string date(34, 'D');
  const std::string bytes = print(acme, date, TwelveFifty, false);
  EXPECT_EQ(bytes.substr(0, 84), blanks(46) + date + "\r\n\r\n");
  EXPECT_EQ(lineEnds(bytes), 18u);
}

}  // namespace
}  // namespace tally::test
