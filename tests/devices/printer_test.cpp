#include <gtest/gtest.h>

#include <string>

#include "devices/printer.h"
#include "devices/string_printer_sink.h"
#include "support/case_name.h"

namespace tally {
namespace {

using test::CaseName;

class PrinterStream : public ::testing::Test {
 protected:
  StringPrinterSink sink;
  Printer printer{sink};
};

struct PositionCase {
  const char* name;
  std::string text;
  int position;
};

class PositionCounting : public PrinterStream,
                         public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionCounting, CountsPrintableCharactersOnly) {
  printer.text(GetParam().text);
  EXPECT_EQ(printer.position(), GetParam().position);
  EXPECT_EQ(sink.output(), GetParam().text) << "the characters are sent as they are";
}

const PositionCase positionCases[] = {
    {"printable characters", "Check 1234", 10},
    {"control characters take no position", "\x1b\x07\x0c\t\n", 0},
    {"carriage return goes back to 0", "abc\rde", 2},
    {"line feed keeps the position", "abc\nde", 5},
    {"characters of code 127 and above take a position", "\x7f\xb0\xff", 3},
    {"escape sequence letters count", "\x1bG", 1},
};

INSTANTIATE_TEST_SUITE_P(Texts, PositionCounting, ::testing::ValuesIn(positionCases), CaseName{});

TEST_F(PrinterStream, ALineEndFollowsPositionEightyAtOnce) {
  printer.text(std::string(79, 'x'));
  EXPECT_EQ(sink.output(), std::string(79, 'x'));
  printer.text("yz");
  EXPECT_EQ(sink.output(), std::string(79, 'x') + "y\r\nz");
  EXPECT_EQ(printer.position(), 1);
}

TEST_F(PrinterStream, ControlCharactersDoNotBreakTheLine) {
  printer.text(std::string(79, 'x') + "\x1b");
  EXPECT_EQ(printer.position(), 79);
  printer.doubleStrikeOn();
  EXPECT_EQ(sink.output(), std::string(79, 'x') + "\x1b\x1bG\r\n");
  EXPECT_EQ(printer.position(), 0);
}

TEST_F(PrinterStream, ALongTextBreaksEveryEightyPositions) {
  printer.text(std::string(200, 'a'));
  const std::string line(80, 'a');
  EXPECT_EQ(sink.output(), line + "\r\n" + line + "\r\n" + std::string(40, 'a'));
}

TEST_F(PrinterStream, LineEndAndFormFeed) {
  printer.text("abc");
  printer.lineEnd();
  EXPECT_EQ(printer.position(), 0);
  printer.text("d");
  printer.formFeed();
  EXPECT_EQ(sink.output(), "abc\r\nd\x0c\r\n");
  EXPECT_EQ(printer.position(), 0);
}

TEST_F(PrinterStream, DoubleStrikeSequences) {
  printer.doubleStrikeOn();
  printer.text("Pay");
  printer.doubleStrikeOff();
  EXPECT_EQ(sink.output(), "\x1bGPay\x1bH");
  EXPECT_EQ(printer.position(), 5);
}

struct TabCase {
  const char* name;
  int before;
  int column;
  std::string sent;
  int position;
};

class Tabbing : public PrinterStream, public ::testing::WithParamInterface<TabCase> {};

TEST_P(Tabbing, SendsBlanksUpToTheColumn) {
  const TabCase& c = GetParam();
  printer.text(std::string(static_cast<std::size_t>(c.before), 'x'));
  printer.tab(c.column);
  EXPECT_EQ(sink.output().substr(static_cast<std::size_t>(c.before)), c.sent);
  EXPECT_EQ(printer.position(), c.position);
}

const TabCase tabCases[] = {
    {"from the line start", 0, 10, std::string(9, ' '), 9},
    {"from inside the line", 3, 10, std::string(6, ' '), 9},
    {"already at the column", 9, 10, "", 9},
    {"past the column starts a new line", 12, 10, "\r\n" + std::string(9, ' '), 9},
    {"one past the column", 10, 10, "\r\n" + std::string(9, ' '), 9},
    {"column 1 at the line start", 0, 1, "", 0},
    {"column 80", 0, 80, std::string(79, ' '), 79},
};

INSTANTIATE_TEST_SUITE_P(Columns, Tabbing, ::testing::ValuesIn(tabCases), CaseName{});

TEST_F(PrinterStream, AJobOpensOnItsFirstByteAndEndsWithEndJob) {
  printer.tab(1);
  printer.text("");
  EXPECT_EQ(sink.openCount(), 0) << "nothing sent yet";
  EXPECT_TRUE(printer.endJob());
  EXPECT_EQ(sink.closeCount(), 0) << "no job to end";

  printer.text("one");
  printer.lineEnd();
  EXPECT_EQ(sink.openCount(), 1);
  EXPECT_TRUE(sink.isOpen());
  printer.text("abc");
  EXPECT_TRUE(printer.endJob());
  EXPECT_EQ(sink.closeCount(), 1);
  EXPECT_EQ(printer.position(), 0) << "a new job starts at its line start";

  printer.text("two");
  EXPECT_TRUE(printer.endJob());
  EXPECT_EQ(sink.jobs(), (std::vector<std::string>{"one\r\nabc", "two"}));
}

TEST_F(PrinterStream, FailuresOfTheSinkLoseOnlyThatPiece) {
  sink.failOpens(true);
  printer.text("lost");
  EXPECT_EQ(printer.position(), 4) << "printing runs on";
  sink.failOpens(false);
  printer.text("kept");
  sink.failWrites(true);
  printer.text("lost");
  sink.failWrites(false);
  printer.text("!");
  EXPECT_FALSE(printer.endJob());
  EXPECT_EQ(sink.output(), "kept!");
  EXPECT_EQ(sink.openCount(), 1);
  EXPECT_EQ(sink.closeCount(), 1);
}

TEST_F(PrinterStream, EndingAJobSaysWhetherItWasPrintedWhole) {
  EXPECT_TRUE(printer.endJob()) << "no job: nothing lost";
  printer.text("whole");
  EXPECT_TRUE(printer.endJob());

  sink.failWrites(true);
  printer.text("lost");
  sink.failWrites(false);
  printer.text("kept");
  EXPECT_FALSE(printer.endJob()) << "a piece was lost";

  sink.failOpens(true);
  printer.text("lost");
  sink.failOpens(false);
  printer.text("kept");
  EXPECT_FALSE(printer.endJob()) << "the job opened late, its start lost";

  printer.text("whole again");
  EXPECT_TRUE(printer.endJob()) << "every job is judged by itself";
}

}  // namespace
}  // namespace tally
