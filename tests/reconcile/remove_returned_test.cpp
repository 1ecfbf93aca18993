// Remove Returned Documents: clearing, the not-found question and its ways on, the service
// charge, the automatic deposits and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/register_data.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

TEST(RemoveReturned, FirstVisitDrawsTheScreenAndAsksAtRow11) {
  SessionFixture f;
  EXPECT_EQ(f.runUntilKeysEnd(Screen::RemoveReturned), Screen::RemoveReturned);
  EXPECT_EQ(f.trimmedRow(2), "                     --- TALLYMATE BALANCING PROGRAM ---");
  EXPECT_EQ(f.trimmedRow(3), "                          Remove Returned Documents");
  EXPECT_EQ(f.trimmedRow(5), "                       Enter \"0\" to END Document Entry");
  EXPECT_EQ(f.trimmedRow(10), "         Enter Returned Document Number");
  EXPECT_EQ(f.trimmedRow(11), "                     or Withdrawal Date: ?");
  EXPECT_EQ(f.trimmedRow(20), "                 Last Document Located:       0");
  EXPECT_TRUE(f.console.cursorShown());
  // The title, the end hint in white on brown ('w') and the three labels.
  expectColourMask(f,
                   {
                       "",
                       "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                       ".........................TTTTTTTTTTTTTTTTTTTTTTTTTTT",
                       "",
                       "......................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                       "",
                       "",
                       "",
                       "",
                       ".........LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
                       ".....................LLLLLLLLLLLLLLLLLLL",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       ".................LLLLLLLLLLLLLLLLLLLLLL",
                   },
                   {{'w', WhiteOnBrown}});
}

TEST(RemoveReturned, ClearsTheFirstOpenEntryWithTheTypedNumber) {
  SessionFixture f;
  f.addEntry(101, 5, 12.5f, "ACME HARDWARE");
  f.addEntry(150003, 50, 250, "<< DEPOSIT >>");
  f.addEntry(150003, 50, 75, "<< DEPOSIT >>");
  f.addEntry(31589, 49, 35.75f, "^ AUTO WITHDRAWAL ^");
  f.session.balance = 276.75f;
  for (const char* typed : {"150003", "31589", "150003", "101"}) {
    f.console.typeLine(typed);
  }
  EXPECT_EQ(f.runUntilKeysEnd(Screen::RemoveReturned), Screen::RemoveReturned);
  EXPECT_EQ(docNumbers(f.session), (std::vector<float>{500101, 650003, 650003, 531589}));
  EXPECT_EQ(f.session.Register[1].amount, 12.5f);
  EXPECT_EQ(f.session.Register[3].payee, "<< DEPOSIT >>");
  EXPECT_EQ(f.session.balance, 276.75f);
  EXPECT_EQ(f.console.textAt(20, 42, 6), "   101");
  EXPECT_EQ(f.session.reconcile.lastDocumentLocated, 101.0f);
  EXPECT_EQ(f.console.beeps(), 0);
}

// A cleared number, the open number of a cleared entry, a fraction and a number not in the
// register are all answered with the question; "N" changes nothing.
TEST(RemoveReturned, NumbersNotOpenInTheRegisterAreNotFound) {
  for (const char* typed : {"500101", "101", "777.5", "777", "625002"}) {
    SCOPED_TRACE(typed);
    SessionFixture f;
    f.addEntry(500101, 5, 12.5f, "ACME HARDWARE");
    f.addEntry(625002, 48, 5, "{{ SERVICE }}");
    f.addEntry(777, 5, 9, "CORNER SHOP");
    f.console.typeLines({"777", typed});
    EXPECT_EQ(f.runUntilKeysEnd(Screen::RemoveReturned), Screen::RemoveReturned);
    EXPECT_EQ(f.console.beeps(), 1);
    EXPECT_EQ(f.console.textAt(15, 25, 30), " That Document is NOT in File ");
    EXPECT_EQ(f.console.textAt(17, 25, 37), " Do you want to enter it now? <Y/N>: ");
    expectColours(f, 15, 25, 54, WhiteOnRed);
    expectColours(f, 17, 25, 61, WhiteOnRed);

    f.console.type("n");
    EXPECT_EQ(f.runUntilKeysEnd(Screen::RemoveReturned), Screen::RemoveReturned);
    EXPECT_EQ(docNumbers(f.session), (std::vector<float>{500101, 625002, 500777}));
    EXPECT_EQ(f.trimmedRow(15), "");
    EXPECT_EQ(f.trimmedRow(17), "");
    EXPECT_EQ(f.session.returnContext, ReturnContext::MainMenu);
  }
}

struct DetourCase {
  std::string number;
  Screen next;
  ReturnContext returnContext;
};

TEST(RemoveReturned, YesOpensTheEntryScreenForTheKindOfNumber) {
  const DetourCase cases[] = {
      {"9999", Screen::EnterChecks, ReturnContext::ReturnedCheck},
      {"-3", Screen::EnterChecks, ReturnContext::ReturnedCheck},
      {"10000", Screen::EnterWithdrawals, ReturnContext::ReturnedWithdrawal},
      {"31589", Screen::EnterWithdrawals, ReturnContext::ReturnedWithdrawal},
      {"149999", Screen::EnterWithdrawals, ReturnContext::ReturnedWithdrawal},
  };
  for (const DetourCase& c : cases) {
    SCOPED_TRACE(c.number);
    SessionFixture f;
    f.addEntry(101, 5, 12.5f, "ACME HARDWARE");
    f.session.entry.withdrawalHelp = true;
    f.console.typeLine(c.number);
    f.console.type("y");
    EXPECT_EQ(f.runOne(Screen::RemoveReturned), c.next);
    EXPECT_EQ(f.session.returnContext, c.returnContext);
    EXPECT_FALSE(f.session.entry.withdrawalHelp);
    EXPECT_EQ(f.session.reconcile.returnedDocNumber, std::stof(c.number));
    EXPECT_EQ(docNumbers(f.session), std::vector<float>{101});
  }
}

TEST(RemoveReturned, DepositsCannotBeEnteredFromHere) {
  SessionFixture f;
  f.console.typeLine("150000");
  f.console.type("Y");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::RemoveReturned), Screen::RemoveReturned);
  EXPECT_EQ(f.console.beeps(), 2);
  EXPECT_EQ(f.console.elapsedSeconds(), 2);
  EXPECT_EQ(f.session.returnContext, ReturnContext::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), 0);
  // The 48-character message is erased by 45 blanks: its last 3 characters stay, and so does
  // the question.
  EXPECT_EQ(f.row(15), std::string(69, ' ') + "ts " + std::string(8, ' '));
  expectColours(f, 15, 25, 69, GreyOnBlack);
  expectColours(f, 15, 70, 72, WhiteOnRed);
  EXPECT_EQ(f.console.textAt(17, 25, 37), " Do you want to enter it now? <Y/N>: ");
  EXPECT_EQ(f.console.textAt(11, 42, 2), "? ");
}

TEST(RemoveReturned, BackFromAnEntryScreenAsksForTheNumberAgain) {
  for (const ReturnContext context :
       {ReturnContext::ReturnedCheck, ReturnContext::ReturnedWithdrawal}) {
    SCOPED_TRACE(static_cast<int>(context));
    SessionFixture f;
    f.addEntry(500101, 5, 12.5f, "ACME HARDWARE");
    f.addEntry(999, 7, 40, "CITY WATER");
    f.session.returnContext = context;
    f.session.reconcile.lastDocumentLocated = 101;
    f.session.reconcile.returnedDocNumber = 999;
    EXPECT_EQ(f.runUntilKeysEnd(Screen::RemoveReturned), Screen::RemoveReturned);
    EXPECT_EQ(f.console.beeps(), 1);
    EXPECT_EQ(f.console.elapsedSeconds(), 2);
    EXPECT_EQ(f.console.textAt(20, 42, 6), "   101");
    // The first pass resets the context and blanks the message row.
    EXPECT_EQ(f.session.returnContext, ReturnContext::MainMenu);
    EXPECT_EQ(f.trimmedRow(15), "");
    EXPECT_EQ(f.session.reconcile.lastDocumentLocated, 999.0f);

    f.console.typeLine("999");
    EXPECT_EQ(f.runUntilKeysEnd(Screen::RemoveReturned), Screen::RemoveReturned);
    EXPECT_EQ(docNumbers(f.session), (std::vector<float>{500101, 500999}));
  }
}

TEST(RemoveReturned, BooksTheServiceChargeAndTheAutomaticDeposits) {
  SessionFixture f;
  f.addEntry(101, 5, 12.5f, "ACME HARDWARE");
  f.session.balance = 100;
  f.console.typeLines({"0", "5.004", "20.5"});
  f.console.type("y");
  f.console.typeLine("3.333");
  f.console.type("n");
  EXPECT_EQ(f.runOne(Screen::RemoveReturned), Screen::SortCheckFile);
  EXPECT_EQ(f.session.returnContext, ReturnContext::RectifySort);
  EXPECT_EQ(f.session.reconcile.returnedDocNumber, 0);
  ASSERT_EQ(f.session.Register.entryCount(), 4);
  EXPECT_EQ(f.session.Register[2], (RegisterEntry{625002, 48, 5, "{{ SERVICE }}"}));
  EXPECT_EQ(f.session.Register[3], (RegisterEntry{650003, 50, 20.5f, "~~ AUTOMATIC ~~"}));
  EXPECT_EQ(f.session.Register[4], (RegisterEntry{650004, 50, 3.33f, "~~ AUTOMATIC ~~"}));
  EXPECT_FLOAT_EQ(f.session.balance, 100 - 5 + 20.5f + 3.33f);

  EXPECT_EQ(f.trimmedRow(3), "                          Remove Returned Documents");
  EXPECT_EQ(f.trimmedRow(10), "              Enter Amount of Service Charge: $    5.00");
  EXPECT_EQ(f.trimmedRow(13), "              Enter Automatic Deposit:  $    3.33");
  EXPECT_EQ(f.trimmedRow(17), "                   Any More Automatic Deposits? <Y/N>");
  EXPECT_EQ(f.console.beeps(), 2);
}

TEST(RemoveReturned, NothingIsBookedForZeroAmounts) {
  SessionFixture f;
  f.addEntry(101, 5, 12.5f, "ACME HARDWARE");
  f.session.balance = 100;
  f.console.typeLines({"0", "0", "0"});
  EXPECT_EQ(f.runOne(Screen::RemoveReturned), Screen::SortCheckFile);
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.balance, 100.0f);
  EXPECT_EQ(f.session.returnContext, ReturnContext::RectifySort);
}

TEST(RemoveReturned, NegativeAmountsTurnTheBalanceTheOtherWay) {
  SessionFixture f;
  f.session.balance = 100;
  f.console.typeLines({"0", "-2.5", "-10"});
  f.console.type("n");
  EXPECT_EQ(f.runOne(Screen::RemoveReturned), Screen::SortCheckFile);
  EXPECT_EQ(docNumbers(f.session), (std::vector<float>{625001, 650002}));
  EXPECT_EQ(f.session.balance, 92.5f);
}

// The detours run through the screens themselves: Enter Checks and Enter Automatic
// Withdrawals, each by way of the account help screen, come back here, and the end of the
// visit sorts the register and shows the Rectify Statement menu.
TEST(RemoveReturned, DetoursAndTheEndRunThroughTheScreensTheyName) {
  SessionFixture f;
  f.files.put("accthelp.mnu", "ACCOUNT CODES\r\n");
  f.addEntry(150001, 50, 100, "<< DEPOSIT >>");
  f.session.balance = 100;
  f.console.type("1");
  f.console.typeLine("999");
  f.console.type("y");
  for (const char* answer : {"999", "WATER", "5", "h", "7"}) {
    f.console.typeLine(answer);
  }
  EXPECT_EQ(f.runUntilKeysEnd(Screen::RectifyMenu), Screen::RemoveReturned);
  EXPECT_EQ(f.console.textAt(3, 26, 27), " Remove Returned Documents ");
  EXPECT_EQ(f.session.returnContext, ReturnContext::MainMenu);
  ASSERT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.Register[2], (RegisterEntry{999, 7, 5, "WATER"}));

  f.console.typeLines({"999", "10526"});
  f.console.type("y");
  for (const char* answer : {"10526", "2.5", "H", "", "0"}) {
    f.console.typeLine(answer);
  }
  EXPECT_EQ(f.runUntilKeysEnd(Screen::RemoveReturned), Screen::RemoveReturned);
  EXPECT_EQ(f.console.textAt(20, 42, 6), "   999");
  ASSERT_EQ(f.session.Register.entryCount(), 3);
  EXPECT_EQ(f.session.Register[3], (RegisterEntry{10526, 49, 2.5f, "^ AUTO WITHDRAWAL ^"}));
  EXPECT_FALSE(f.session.entry.withdrawalHelp);

  for (const char* answer : {"10526", "0", "0", "0"}) {
    f.console.typeLine(answer);
  }
  EXPECT_EQ(f.runUntilKeysEnd(Screen::RemoveReturned), Screen::RectifyMenu);
  EXPECT_EQ(f.session.returnContext, ReturnContext::MainMenu);
  EXPECT_EQ(f.files.contents("checkreg"),
            "150001,50,100,\"<< DEPOSIT >>       \"\r\n"
            "500999,07,5,\"WATER               \"\r\n"
            "510526,49,2.5,\"^ AUTO WITHDRAWAL ^ \"\r\n");
  EXPECT_EQ(f.files.contents("balance"), "92.5\r\n");
}

}  // namespace
}  // namespace tally::test
