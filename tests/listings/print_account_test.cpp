// Print Account: the alignment prompt and the printed register, byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "ui/screen_messages.h"

namespace tally::test {
namespace {

// One printer line built from texts at their columns (blanks before each), then CR LF.
class Line {
 public:
  Line& at(int column, std::string_view text) {
    text_.append(static_cast<std::size_t>(column - 1) - text_.size(), ' ');
    text_ += text;
    return *this;
  }
  Line& then(std::string_view text) {
    text_ += text;
    return *this;
  }
  operator std::string() const { return text_ + "\r\n"; }

 private:
  std::string text_;
};

const std::string Empty = "\r\n";
const std::string FormFeed = "\x0c\r\n";

std::string pageHeader(std::string_view balance, std::string_view date, std::string_view count) {
  return Empty + std::string(Line().at(31, "TALLYMATE ACCOUNT")) +
         std::string(Line()
                         .at(1, "Balance: ")
                         .then(balance)
                         .at(35, date)
                         .at(63, "Transactions: ")
                         .then(count)) +
         Empty +
         std::string(
             Line().at(10, "Check#").at(22, "Amount").at(39, "Written to").at(61, "Account")) +
         Empty;
}

std::string entryLine(std::string_view number, std::string_view amount, std::string_view payee,
                      std::string_view name) {
  return Line().at(10, number).at(22, amount).at(34, payee).at(59, name);
}

struct PrintFixture : SessionFixture {
  PrintFixture() {
    session.AccountNames[1] = "Groceries";
    session.AccountNames[5] = "Water & Sewer";
    session.AccountNames[50] = "Deposits";
    console.type(" ");
  }
};

TEST(PrintAccountPrompt, AlignmentPromptComesBeforeAnyPrinting) {
  SessionFixture f;
  f.addEntry(1, 1, 1, "A");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::PrintAccount), Screen::PrintAccount);
  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  EXPECT_EQ(f.trimmedRow(3), std::string(31, ' ') + " Print Account");
  expectColours(f, 3, 32, 46, BlackOnGreen);
  EXPECT_EQ(f.trimmedRow(10), std::string(14, ' ') + " Check Printer Alignment then Press any key");
  expectColours(f, 10, 15, 57, DarkGreyOnCyan);
  EXPECT_EQ(f.console.cellAt(10, 58).bg, 0);
  EXPECT_EQ(f.printed(), "");
}

TEST(PrintAccountOutput, EmptyRegisterPrintsOneHeaderAndAFormFeed) {
  PrintFixture f;
  EXPECT_EQ(f.runOne(Screen::PrintAccount), Screen::MainMenu);
  const std::string expected =
      "\r\n"
      "                              TALLYMATE ACCOUNT\r\n"
      "Balance: $    0.00                12-23-2026                  Transactions:   0\r\n"
      "\r\n"
      "         Check#      Amount           Written to            Account\r\n"
      "\r\n"
      "\x0c\r\n";
  EXPECT_EQ(f.printed(), expected);
  EXPECT_EQ(pageHeader("$    0.00", "12-23-2026", "  0") + FormFeed, expected);
  // One print job, closed at the end.
  EXPECT_EQ(f.printerSink.jobs().size(), 1u);
  EXPECT_FALSE(f.printerSink.isOpen());
}

TEST(PrintAccountOutput, OneEntryIsPrintedUnderItsPageHeader) {
  PrintFixture f;
  f.clock.set(CalendarDate{2027, 3, 5});
  f.session.balance = 87.5f;
  f.addEntry(1234, 5, 12.5f, "ACME HARDWARE");
  EXPECT_EQ(f.runOne(Screen::PrintAccount), Screen::MainMenu);
  EXPECT_EQ(f.printed(),
            "\r\n"
            "                              TALLYMATE ACCOUNT\r\n"
            "Balance: $   87.50                03-05-2027                  Transactions:   1\r\n"
            "\r\n"
            "         Check#      Amount           Written to            Account\r\n"
            "\r\n"
            "           1234        12.50     ACME HARDWARE            Water & Sewer\r\n"
            "\x0c\r\n");
}

TEST(PrintAccountOutput, ControlCharactersOfPayeesAndNamesArePrintedAsBlanks) {
  PrintFixture f;
  f.session.AccountNames[7] = "Car\x1b(0\tfuel\x7f";
  f.addEntry(101, 7, 3, "PA\x1bYEE\x01\x0c");
  f.runOne(Screen::PrintAccount);
  EXPECT_NE(f.printed().find(entryLine("   101", "   3.00", "PA YEE  ", "Car (0 fuel ")),
            std::string::npos)
      << f.printed();
}

TEST(PrintAccountOutput, FiftyOneEntriesMakeTwoPages) {
  PrintFixture f;
  f.session.balance = -1234.5f;
  for (int i = 1; i <= 51; ++i) {
    f.addEntry(static_cast<float>(i), 1, static_cast<float>(i) + 0.25f, "PAYEE");
  }
  EXPECT_EQ(f.runOne(Screen::PrintAccount), Screen::MainMenu);

  const std::string header = pageHeader("$-1234.50", "12-23-2026", " 51");
  std::string expected = header;
  for (int i = 1; i <= 51; ++i) {
    const std::string number = std::to_string(i);
    expected +=
        entryLine(std::string(6 - number.size(), ' ') + number,
                  std::string(4 - number.size(), ' ') + number + ".25", "PAYEE", "Groceries");
    if (i == 50) {
      expected += FormFeed + header;
    }
  }
  expected += FormFeed;
  EXPECT_EQ(f.printed(), expected);
  EXPECT_EQ(f.printerSink.jobs().size(), 1u);
  EXPECT_EQ(f.printerSink.closeCount(), 1);
}

TEST(PrintAccountOutput, FiftyEntriesLeaveALastPageOfOnlyItsHeader) {
  PrintFixture f;
  for (int i = 1; i <= 50; ++i) {
    f.addEntry(150000 + static_cast<float>(i), 50, 10, "<< DEPOSIT >>       ");
  }
  f.runOne(Screen::PrintAccount);
  const std::string header = pageHeader("$    0.00", "12-23-2026", " 50");
  std::string expected = header;
  for (int i = 1; i <= 50; ++i) {
    expected +=
        entryLine(std::to_string(150000 + i), "  10.00", "<< DEPOSIT >>       ", "Deposits");
  }
  expected += FormFeed + header + FormFeed;
  EXPECT_EQ(f.printed(), expected);
}

TEST(PrintAccountOutput, FieldsThatDoNotFitTheirColumns) {
  PrintFixture f;
  f.session.balance = 100000;
  f.addEntry(531589, 51, 12345.67f, "^ AUTO WITHDRAWAL ^ ");  // amount overflows, no name
  f.addEntry(7, 99, -3.25f, "P");
  f.addEntry(8, 1, 9999.99f, std::string(26, 'L'));  // pushes the name to a new line
  f.addEntry(9, 0, 0.05f, "");
  f.runOne(Screen::PrintAccount);
  std::string expected = pageHeader("$%100000.00", "12-23-2026", "  4");
  expected += std::string(
      Line().at(10, "531589").at(22, "%12345.67").at(34, "^ AUTO WITHDRAWAL ^ ").at(59, ""));
  expected += std::string(Line().at(10, "     7").at(22, "  -3.25").at(34, "P").at(59, ""));
  expected += std::string(Line().at(10, "     8").at(22, "9999.99").at(34, std::string(26, 'L')));
  expected += std::string(Line().at(59, "Groceries"));
  expected += std::string(Line().at(10, "     9").at(22, "   0.05").at(59, ""));
  expected += FormFeed;
  EXPECT_EQ(f.printed(), expected);
}

TEST(PrintAccountReturn, GoesBackToTheMenuItCameFrom) {
  const std::pair<ReturnContext, Screen> cases[] = {
      {ReturnContext::MainMenu, Screen::MainMenu},
      {ReturnContext::RectifyPrint, Screen::RectifyMenu},
      {ReturnContext::ReturnedWithdrawal, Screen::MainMenu},
      {ReturnContext::RectifySort, Screen::MainMenu}};
  for (const auto& [context, screen] : cases) {
    PrintFixture f;
    f.session.returnContext = context;
    EXPECT_EQ(f.runOne(Screen::PrintAccount), screen) << "context " << static_cast<int>(context);
    EXPECT_EQ(f.session.returnContext, context);
  }
}

TEST(PrintAccountReturn, FromTheListingQuestion) {
  SessionFixture g;
  g.addEntry(1, 1, 1, "A");
  g.console.type("y ");
  EXPECT_EQ(g.runOne(Screen::ListAccount), Screen::PrintAccount);
  EXPECT_EQ(g.runOne(Screen::PrintAccount), Screen::MainMenu);
  EXPECT_EQ(g.console.keysLeft(), 0u);
  EXPECT_NE(g.printed().find("Transactions:   1"), std::string::npos);
}

TEST(PrintAccountFailures, PrinterThatFailsIsNotWaitedFor) {
  PrintFixture f;
  f.addEntry(1, 1, 1, "A");
  f.printerSink.failWrites(true);
  EXPECT_EQ(f.runOne(Screen::PrintAccount), Screen::MainMenu);
  EXPECT_EQ(f.printed(), "");
  EXPECT_FALSE(f.printerSink.isOpen());

  PrintFixture g;
  g.printerSink.failOpens(true);
  EXPECT_EQ(g.runOne(Screen::PrintAccount), Screen::MainMenu);
  EXPECT_EQ(g.printed(), "");
}

// A register that did not reach the printer whole is said, below the alignment prompt; one
// that did leaves the screen as it was, with no pause.
TEST(PrintAccountFailures, AJobNotPrintedWholeIsSaid) {
  for (const bool failing : {true, false}) {
    SCOPED_TRACE(failing ? "failing printer" : "working printer");
    PrintFixture f;
    f.addEntry(1, 1, 1, "A");
    f.printerSink.failWrites(failing);
    EXPECT_EQ(f.runOne(Screen::PrintAccount), Screen::MainMenu);
    if (!failing) {
      EXPECT_TRUE(f.console.pauseSnapshots().empty());
      EXPECT_EQ(f.console.beeps(), 0);
      EXPECT_EQ(f.trimmedRow(22), "");
      continue;
    }
    ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
    const PauseSnapshot& pause = f.console.pauseSnapshots()[0];
    EXPECT_EQ(pause.seconds, PrintJobLostPause);
    EXPECT_EQ(pause.beeps, 1);
    EXPECT_EQ(pause.screen.rowText(22), rowWith({{10, " Printer Output NOT Printed "}}));
    expectColours(pause.screen, 22, 10, 37, WhiteOnRed);
    EXPECT_EQ(pause.screen.at(22, 38).bg, 0);
    EXPECT_EQ(trimmedRow(pause.screen, 10), at(15, " Check Printer Alignment then Press any key"));
    EXPECT_EQ(f.trimmedRow(22), "") << "erased after its pause";
  }
}

}  // namespace
}  // namespace tally::test
