// Enter Deposits: amount, confirmation, the new balance and the question about another.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "console/keys.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "ui/screen_messages.h"

namespace tally::test {
namespace {

const std::string AmountLabel = at(10, "Enter Amount of Deposit:");
const std::string AnotherQuestion = at(10, "Do you have another Deposit to enter? <Y/N>");

std::map<int, std::string> depositScreen() {
  return {{2, at(21, " --- TALLYMATE BALANCING PROGRAM ---")},
          {3, at(31, " Enter Deposits")},
          {5, at(29, " Enter \"0\" to QUIT")},
          {9, AmountLabel}};
}

TEST(EnterDeposits, BooksADepositAndShowsTheBalance) {
  SessionFixture f;
  f.session.balance = 100;
  f.console.type("12.345\nYn");
  EXPECT_EQ(f.runOne(Screen::EnterDeposits), Screen::MainMenu);

  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{150001, 50, 12.35f, "<< DEPOSIT >>"}));
  EXPECT_EQ(f.session.balance, 100.0f + 12.35f);

  auto rows = depositScreen();
  rows[9] = AmountLabel + " $   12.35";
  rows[12] = at(10, "Your Balance with this Deposit is $  112.35");
  rows[15] = AnotherQuestion;
  expectScreen(f, rows);
  EXPECT_EQ(f.row(15).substr(9, 46), "Do you have another Deposit to enter? <Y/N>   ");
  // The balance is in black on green, as the titles are.
  expectColourMask(f, {
                          "",
                          "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                          "..............................TTTTTTTTTTTTTTTT",
                          "",
                          "............................AAAAAAAAAAAAAAAAAAA",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "...........................................TTTTTTTTT",
                      });
}

TEST(EnterDeposits, AsksForConfirmationWithTheRoundedAmount) {
  SessionFixture f;
  f.console.type("-0.125\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterDeposits), Screen::EnterDeposits);
  auto rows = depositScreen();
  rows[9] = AmountLabel + " $   -0.12";
  rows[12] = at(10, " Is that Correct?  <Y/N>:");
  expectScreen(f, rows);
  expectColours(f, 12, 10, 35, WhiteOnGreen);
  expectColours(f, 12, 36, 80, GreyOnBlack);
  EXPECT_EQ(f.console.beeps(), 1);
  EXPECT_EQ(f.session.Register.entryCount(), 0);
}

TEST(EnterDeposits, AnotherDepositClearsTheAnswersAndTakesTheNextNumber) {
  SessionFixture f;
  f.console.type("10\nYy");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterDeposits), Screen::EnterDeposits);
  auto rows = depositScreen();
  rows[9] = AmountLabel + " ?";
  expectScreen(f, rows);

  f.console.type("20.5\ny\nN");
  EXPECT_EQ(f.runOne(Screen::EnterDeposits), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.Register[1].docNumber, 150001);
  EXPECT_EQ(f.session.Register[2], (RegisterEntry{150002, 50, 20.5f, "<< DEPOSIT >>"}));
  EXPECT_EQ(f.session.balance, 30.5f);
}

TEST(EnterDeposits, NumberFollowsTheIndex) {
  SessionFixture f;
  for (int i = 1; i <= 5; ++i) {
    f.addEntry(static_cast<float>(100 + i), 1, 1, "X");
  }
  f.console.type("7\nYN");
  EXPECT_EQ(f.runOne(Screen::EnterDeposits), Screen::MainMenu);
  EXPECT_EQ(f.session.Register[6].docNumber, 150006);
}

TEST(EnterDeposits, AnyKeyButYAtTheConfirmationStoresNothing) {
  for (const std::string& key : {std::string("N"), std::string("\r"), std::string(1, keys::Escape),
                                 std::string("1"), keys::extended(keys::F1)}) {
    SessionFixture f;
    f.session.balance = 3;
    f.console.type("10\n");
    f.console.press(key);
    EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterDeposits), Screen::EnterDeposits);
    EXPECT_EQ(f.session.Register.entryCount(), 0);
    EXPECT_EQ(f.session.balance, 3);
    // Asked again at its place, the question erased.
    EXPECT_EQ(f.trimmedRow(9), AmountLabel + " ?");
    EXPECT_EQ(f.trimmedRow(12), "");

    f.console.type("20\nYN");
    EXPECT_EQ(f.runOne(Screen::EnterDeposits), Screen::MainMenu);
    EXPECT_EQ(f.session.Register.entryCount(), 1);
    EXPECT_EQ(f.session.Register[1].amount, 20);
  }
}

TEST(EnterDeposits, BalanceColourBySign) {
  struct Case {
    float start;
    const char* typed;
    const char* shown;
    Colour colour;
  };
  const Case cases[] = {
      {-10, "10", "$    0.00", BlackOnGreen},     {0, "5", "$    5.00", BlackOnGreen},
      {0, "-5", "$   -5.00", WhiteOnRed},         {-50, "20", "$  -30.00", WhiteOnRed},
      {99990, "10", "$%100000.00", BlackOnGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SessionFixture f;
    f.session.balance = c.start;
    f.console.type(std::string(c.typed) + "\nY");
    EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterDeposits), Screen::EnterDeposits);
    const std::string shown = c.shown;
    EXPECT_EQ(f.trimmedRow(12), at(10, "Your Balance with this Deposit is " + shown));
    expectColours(f, 12, 44, 43 + static_cast<int>(shown.size()), c.colour);
    expectColours(f, 12, 44 + static_cast<int>(shown.size()), 80, GreyOnBlack);
  }
}

TEST(EnterDeposits, ZeroLeavesWithNothingAdded) {
  for (const char* typed : {"0", "", " 0.00"}) {
    SessionFixture f;
    f.session.balance = 42;
    f.console.typeLine(typed);
    EXPECT_EQ(f.runOne(Screen::EnterDeposits), Screen::MainMenu);
    EXPECT_EQ(f.session.Register.entryCount(), 0);
    EXPECT_EQ(f.session.balance, 42);
    EXPECT_EQ(f.console.beeps(), 0);
  }
}

TEST(EnterDeposits, RefusedAmountIsAskedAgainBelow) {
  SessionFixture f;
  f.console.type("1,250.00\n1250\nYN");
  EXPECT_EQ(f.runOne(Screen::EnterDeposits), Screen::MainMenu);
  EXPECT_EQ(f.trimmedRow(10), "Redo from start");
  EXPECT_EQ(f.trimmedRow(11), "? 1250");
  EXPECT_EQ(f.session.Register[1].amount, 1250);
}

TEST(EnterDeposits, FullRegisterIsRefused) {
  SessionFixture f;
  for (int i = 1; i <= MaxEntries; ++i) {
    f.addEntry(static_cast<float>(i), 1, 1, "X");
  }
  f.session.balance = 5;
  f.console.type("10\nY");
  EXPECT_EQ(f.runOne(Screen::EnterDeposits), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
  EXPECT_EQ(f.session.balance, 5);
  EXPECT_EQ(f.console.keysRead(), 0u);
  EXPECT_EQ(f.console.beeps(), 1);
  EXPECT_EQ(f.console.elapsedSeconds(), RegisterFullPause);
  EXPECT_EQ(f.trimmedRow(9), AmountLabel);
  EXPECT_EQ(f.trimmedRow(22), "");
}

TEST(EnterDeposits, LastFreeSlotTakesOneMoreDeposit) {
  SessionFixture f;
  for (int i = 1; i < MaxEntries; ++i) {
    f.addEntry(static_cast<float>(i), 1, 1, "X");
  }
  f.console.type("10\nYY20\nY");
  EXPECT_EQ(f.runOne(Screen::EnterDeposits), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
  EXPECT_EQ(f.session.Register[MaxEntries].docNumber, 150200);
  EXPECT_EQ(f.session.balance, 10);
  EXPECT_EQ(f.console.keysLeft(), 4u);
}

}  // namespace
}  // namespace tally::test
