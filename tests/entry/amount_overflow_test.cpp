// Every amount that is booked against the balance is refused at its prompt when the balance
// would overflow single precision, as an answer beyond the largest single is; what is saved
// afterwards reads back as it was.
#include <gtest/gtest.h>

#include <string>

#include "files/register_files.h"
#include "support/case_name.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

struct OverflowCase {
  std::string name;
  Screen screen;
  float balance;
  std::string before;       // the keys up to the amount prompt
  std::string overflowing;  // an amount that would carry the balance to an infinity
  int promptRow;
  std::string repeatedPrompt;  // the prompt as it is written again below "Redo from start"
  std::string after;           // an amount that fits, and the keys that book it
  float bookedBalance;
};

const OverflowCase Cases[] = {
    {"EnterChecks", Screen::EnterChecks, 0, "101\nA\n3e38\n5\n102\nB\n", "3e38", 16, "? ",
     "5\n5\n0\n", -3e38F - 5},
    {"EnterDeposits", Screen::EnterDeposits, 3e38F, "", "1e38", 9, "? ", "5\nYN", 3e38F + 5},
    {"EnterWithdrawals", Screen::EnterWithdrawals, -3e38F, "010526\n", "3e38", 11, "? ",
     "5\n\nY0\n", -3e38F - 5},
    {"ServiceCharge", Screen::RemoveReturned, -3e38F, "0\n", "3e38", 10,
     "Enter Amount of Service Charge: ? ", "5\n0\n", -3e38F - 5},
    {"AutomaticDeposit", Screen::RemoveReturned, 3e38F, "0\n0\n", "1e38", 13, "? ", "5\nN",
     3e38F + 5},
    {"CheckPrinterTypedPayee", Screen::CheckPrinter, -3e38F, "101\nJan 31\nq\nBOB\n\n\n\n", "3e38",
     12, "? ", "5\n5\nYX\n", -3e38F - 5},
    {"CheckPrinterConfirmation", Screen::CheckPrinter, -3e38F, "101\nJan 31\n\n", "3e38", 10, "? ",
     "5\nYX\n", -3e38F - 5},
};

class AmountOverflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(AmountOverflow, IsRefusedAtThePrompt) {
  const OverflowCase& c = GetParam();
  SessionFixture f;
  f.session.balance = c.balance;
  f.console.type(c.before + c.overflowing + "\n");
  f.runUntilKeysEnd(c.screen);
  EXPECT_NE(f.row(c.promptRow).find(c.overflowing), std::string::npos);
  // The rows below the prompt may hold labels of the screen further right.
  EXPECT_EQ(f.row(c.promptRow + 1).substr(0, 9), "Overflow ");
  EXPECT_EQ(f.row(c.promptRow + 2).substr(0, 15), "Redo from start");
  EXPECT_EQ(f.row(c.promptRow + 3).substr(0, c.repeatedPrompt.size()), c.repeatedPrompt);
  EXPECT_EQ(f.console.row(), c.promptRow + 3);
}

TEST_P(AmountOverflow, AnAmountThatFitsIsBookedAndTheSaveReadsBack) {
  const OverflowCase& c = GetParam();
  SessionFixture f;
  f.session.balance = c.balance;
  f.console.type(c.before + c.overflowing + "\n" + c.after);
  f.runUntilKeysEnd(c.screen);
  EXPECT_EQ(f.session.balance, c.bookedBalance);
  ASSERT_EQ(saveRegisterFiles(f.session), CommitResult::Done);

  SessionParts reloaded(f.files);
  ASSERT_TRUE(loadRegisterFiles(reloaded.session));
  EXPECT_EQ(reloaded.session.balance, c.bookedBalance) << f.files.contents("balance");
  ASSERT_EQ(reloaded.session.Register.entryCount(), f.session.Register.entryCount());
  for (int index = 1; index <= f.session.Register.entryCount(); ++index) {
    EXPECT_EQ(reloaded.session.Register[index].amount, f.session.Register[index].amount) << index;
  }
}

INSTANTIATE_TEST_SUITE_P(AmountPrompts, AmountOverflow, testing::ValuesIn(Cases), CaseName{});

// The balance has room, but the register's totals (the outstanding and cleared totals of the
// Balance Statement) would not: one amount as large as the booking is already there.
struct TotalOverflowCase {
  std::string name;
  Screen screen;
  float presentNumber;  // a deposit (above 150000) or a check, of 3e38
  std::string before;
  std::string overflowing;
  int promptRow;
};

const TotalOverflowCase TotalCases[] = {
    {"EnterChecks", Screen::EnterChecks, 150001, "101\nA\n", "3e38", 16},
    {"EnterDeposits", Screen::EnterDeposits, 101, "", "1e38", 9},
    {"ServiceCharge", Screen::RemoveReturned, 150001, "0\n", "3e38", 10},
};

class RegisterTotalOverflow : public testing::TestWithParam<TotalOverflowCase> {};

TEST_P(RegisterTotalOverflow, IsRefusedAtThePrompt) {
  const TotalOverflowCase& c = GetParam();
  SessionFixture f;
  const bool deposit = c.presentNumber > 150000;
  f.addEntry(c.presentNumber, deposit ? 50 : 1, 3e38F, "PRESENT");
  const float balance = deposit ? 3e38F : -3e38F;
  f.session.balance = balance;
  f.console.type(c.before + c.overflowing + "\n");
  f.runUntilKeysEnd(c.screen);
  EXPECT_NE(f.row(c.promptRow).find(c.overflowing), std::string::npos);
  EXPECT_EQ(f.row(c.promptRow + 1).substr(0, 9), "Overflow ");
  // Nothing is booked.
  EXPECT_EQ(f.session.balance, balance);
}

INSTANTIATE_TEST_SUITE_P(AmountPrompts, RegisterTotalOverflow, testing::ValuesIn(TotalCases),
                         CaseName{});

}  // namespace
}  // namespace tally::test
