// Balance Statement: the totals by document number, the outstanding balance and the balance
// error with its colour.
#include <gtest/gtest.h>

#include <string>

#include "core/statement_totals.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

// Runs the screen with a typed statement balance and the key that ends it.
Screen showStatement(SessionFixture& f, const std::string& statementBalance) {
  f.console.typeLine(statementBalance);
  f.console.type(" ");
  return f.runOne(Screen::BalanceStatement);
}

TEST(BalanceStatement, SortsEveryEntryByItsNumberWithExclusiveBounds) {
  SessionFixture f;
  // Amounts are powers of two so that each total tells which entries it took.
  f.addEntry(-5, 1, 1, "NEGATIVE CHECK");
  f.addEntry(125999, 49, 2, "^ AUTO WITHDRAWAL ^");
  f.addEntry(126000, 1, 1000, "NO TOTAL");
  f.addEntry(150000, 50, 1000, "NO TOTAL");
  f.addEntry(150001, 50, 4, "<< DEPOSIT >>");
  f.addEntry(150999, 50, 8, "<< DEPOSIT >>");
  f.addEntry(151000, 50, 1000, "NO TOTAL");
  f.addEntry(500000, 1, 1000, "NO TOTAL");
  f.addEntry(500001, 1, 16, "CLEARED CHECK");
  f.addEntry(623198, 49, 32, "^ AUTO WITHDRAWAL ^");
  f.addEntry(623199, 49, 1000, "NO TOTAL");
  f.addEntry(625011, 48, 1000, "{{ SERVICE }}");
  f.addEntry(650000, 50, 1000, "NO TOTAL");
  f.addEntry(650001, 50, 64, "<< DEPOSIT >>");
  f.addEntry(650015, 50, 128, "~~ AUTOMATIC ~~");
  f.session.balance = 500;
  const auto before = f.session.Register;

  // The sorting needs no screen: the statement command prints the same totals.
  const StatementTotals totals = classify(f.session.Register.entries());
  EXPECT_EQ(totals, (StatementTotals{.outstandingChecks = 3,
                                     .outstandingDeposits = 12,
                                     .monthWithdrawals = 48,
                                     .monthDeposits = 192}));
  EXPECT_EQ(outstandingBalance(totals, 480), 489.0f);
  EXPECT_EQ(balanceError(489, 500), -11.0f);

  EXPECT_EQ(showStatement(f, "480.004"), Screen::RectifyMenu);
  EXPECT_EQ(f.session.Register, before);
  EXPECT_EQ(f.session.balance, 500.0f);

  EXPECT_EQ(f.trimmedRow(3), "                              Balance Statement");
  EXPECT_EQ(f.trimmedRow(6),
            "         Enter the Balance shown on the Checking Statement: $  480.00");
  EXPECT_EQ(f.trimmedRow(9),
            "         The Outstanding Check & Withdrawal Total is: ..... $    3.00");
  EXPECT_EQ(f.trimmedRow(11),
            "         The Outstanding Deposit Total is: ................ $   12.00");
  EXPECT_EQ(f.trimmedRow(13),
            "         The Outstanding Balance is: ...................... $  489.00");
  EXPECT_EQ(f.trimmedRow(16), "              The Balance Error is: .................. $  -11.00");
  EXPECT_EQ(f.trimmedRow(19),
            "         This Month's Withdrawal Total is: ................ $   48.00");
  EXPECT_EQ(f.trimmedRow(21),
            "         This Month's Deposit Total is: ................... $  192.00");
  EXPECT_EQ(f.trimmedRow(24), "                              Press any key to CONTINUE:");
  // The title, the statement balance in light cyan, the balance error in its alarm colours and the
  // prompt.
  expectColourMask(f, {
                          "",
                          "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                          ".............................TTTTTTTTTTTTTTTTTTT",
                          "",
                          "",
                          ".........LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          ".......................................................AAAAAAAAA",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          ".............................HHHHHHHHHHHHHHHHHHHHHHHHHHHH",
                      });
}

TEST(BalanceStatement, RoundsEachTotalAfterEveryAddition) {
  SessionFixture f;
  // Amounts booked unrounded (as the check printer may): 0.006 three times gives .01, .02,
  // .03 when rounded after each addition, where a sum rounded once would be .02.
  for (int i = 0; i < 3; ++i) {
    f.addEntry(101, 5, 0.006f, "UNROUNDED");
    f.addEntry(500101, 5, 0.006f, "UNROUNDED");
  }
  EXPECT_EQ(showStatement(f, "0"), Screen::RectifyMenu);
  EXPECT_EQ(f.console.textAt(9, 61, 9), "$    0.03");
  EXPECT_EQ(f.console.textAt(19, 61, 9), "$    0.03");
  const StatementTotals totals = classify(f.session.Register.entries());
  EXPECT_FLOAT_EQ(totals.outstandingChecks, 0.03f);
  EXPECT_FLOAT_EQ(totals.monthWithdrawals, 0.03f);
}

struct ErrorCase {
  const char* name;
  float balance;
  std::string statement;
  std::string errorText;
  Colour colour;
};

TEST(BalanceStatement, BalanceErrorIsGreenOnlyWhenExactlyZero) {
  const ErrorCase cases[] = {
      {"agrees", 112.5f, "100", "$    0.00", GreenOnBlack},
      {"one cent short", 112.5f, "99.99", "$   -0.01", WhiteOnRed},
      {"one cent over", 112.5f, "100.01", "$    0.01", WhiteOnRed},
      {"a difference below half a cent rounds away", 112.5f, "100.004", "$    0.00", GreenOnBlack},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    f.addEntry(101, 5, 20, "OPEN CHECK");
    f.addEntry(150002, 50, 32.5f, "<< DEPOSIT >>");
    f.addEntry(500103, 5, 7.5f, "CLEARED CHECK");
    f.session.balance = c.balance;
    EXPECT_EQ(showStatement(f, c.statement), Screen::RectifyMenu);
    EXPECT_EQ(f.console.textAt(16, 56, 9), c.errorText);
    expectColours(f, 16, 15, 55, GreyOnBlack);
    expectColours(f, 16, 56, 64, c.colour);
    expectColours(f, 16, 65, 80, GreyOnBlack);
  }
}

TEST(BalanceStatement, EmptyRegisterShowsTheStatementAgainstTheBalance) {
  SessionFixture f;
  f.session.balance = 50;
  EXPECT_EQ(showStatement(f, "75.25"), Screen::RectifyMenu);
  EXPECT_EQ(f.console.textAt(13, 61, 9), "$   75.25");
  EXPECT_EQ(f.console.textAt(16, 56, 9), "$   25.25");
  EXPECT_EQ(f.console.textAt(9, 61, 9), "$    0.00");
}

TEST(BalanceStatement, ShowingItTwiceFromTheMenuGivesTheSameTotals) {
  SessionFixture f;
  f.addEntry(101, 5, 20, "OPEN CHECK");
  f.addEntry(500102, 5, 30, "CLEARED CHECK");
  f.addEntry(650003, 50, 40, "<< DEPOSIT >>");
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    f.console.type("2");
    ASSERT_EQ(f.runOne(Screen::RectifyMenu), Screen::BalanceStatement);
    ASSERT_EQ(showStatement(f, "100"), Screen::RectifyMenu);
    EXPECT_EQ(f.console.textAt(9, 61, 9), "$   20.00");
    EXPECT_EQ(f.console.textAt(19, 61, 9), "$   30.00");
    EXPECT_EQ(f.console.textAt(21, 61, 9), "$   40.00");
  }
}

TEST(BalanceStatement, RefusedAnswerIsAskedAgain) {
  SessionFixture f;
  f.console.typeLine("abc");
  EXPECT_EQ(showStatement(f, "12"), Screen::RectifyMenu);
  EXPECT_EQ(f.console.textAt(6, 61, 9), "$   12.00");
  EXPECT_EQ(f.trimmedRow(7), "Redo from start");
}

}  // namespace
}  // namespace tally::test
