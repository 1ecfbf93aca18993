// Enter Automatic Withdrawals: date, amount, account code and confirmation, one withdrawal per
// date, the store step after the account help screen, and the date text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "console/keys.h"
#include "core/calendar.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "ui/screen_messages.h"

namespace tally::test {
namespace {

const std::string DateLabel = at(10, "Enter Withdrawal Date <mmddyy>:");
const std::string AmountLabel = at(10, "Enter Withdrawal Amount:");
const std::string AccountLabel = at(10, "Enter Account Code  <H for HELP>:");
const std::string Hint = at(26, " Press <ENTER> for Default");
const std::string Marker = "^ AUTO WITHDRAWAL ^";

std::map<int, std::string> withdrawalScreen() {
  return {{2, at(21, " --- TALLYMATE BALANCING PROGRAM ---")},
          {3, at(25, " Enter Automatic Withdrawals")},
          {5, at(21, " Enter \"0\" in Date or Amount to QUIT")},
          {9, DateLabel},
          {11, AmountLabel},
          {13, AccountLabel}};
}

void fillRegister(SessionFixture& f, int entries) {
  for (int i = 1; i <= entries; ++i) {
    f.addEntry(static_cast<float>(i), 1, 1, "X");
  }
}

TEST(EnterWithdrawals, BooksAWithdrawalAfterConfirmation) {
  SessionFixture f;
  f.session.balance = 100;
  f.console.type("010588\n42.5\n\nY0\n");
  EXPECT_EQ(f.runOne(Screen::EnterWithdrawals), Screen::MainMenu);

  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{10588, 49, 42.5f, Marker}));
  EXPECT_EQ(f.session.balance, 57.5f);
  EXPECT_EQ(f.session.Register[2], RegisterEntry{});

  auto rows = withdrawalScreen();
  rows[9] = DateLabel + "  ? 0";
  expectScreen(f, rows);
  expectColourMask(f, {
                          "",
                          "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                          "........................TTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
                          "",
                          "....................AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                          "",
                          "",
                          "",
                          ".........DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD",
                          "",
                          ".........DDDDDDDDDDDDDDDDDDDDDDDD",
                          "",
                          ".........DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD",
                      });
}

TEST(EnterWithdrawals, ShowsTheAnswersAndAsksForConfirmation) {
  SessionFixture f;
  f.session.balance = 100;
  f.console.type("010588\n42.499\n\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::EnterWithdrawals);
  auto rows = withdrawalScreen();
  rows[9] = DateLabel + "  01/05/88";
  rows[11] = AmountLabel + "  $   42.50";
  rows[13] = AccountLabel + " ?";
  rows[15] = Hint;
  rows[22] = at(10, " Is that Correct? <Y/N>:");
  expectScreen(f, rows);
  EXPECT_EQ(f.console.beeps(), 1);
  // Nothing is booked before the answer; only the code is in the entry.
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{0, 49, 0, ""}));
  EXPECT_EQ(f.session.entry.withdrawalDate, 10588);
  EXPECT_EQ(f.session.entry.withdrawalAmount, 42.5f);
  EXPECT_EQ(f.session.balance, 100);
  // The screen's colours while the confirmation waits.
  expectColourMask(f, {
                          "",
                          "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                          "........................TTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
                          "",
                          "....................AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                          "",
                          "",
                          "",
                          ".........DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD",
                          "",
                          ".........DDDDDDDDDDDDDDDDDDDDDDDD",
                          "",
                          ".........DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD",
                          "",
                          ".........................HHHHHHHHHHHHHHHHHHHHHHHHHHH",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          ".........CCCCCCCCCCCCCCCCCCCCCCCCC",
                      });
}

TEST(EnterWithdrawals, ZeroDateOrAmountLeavesByReturnContext) {
  struct Case {
    const char* keys;
    ReturnContext returnContext;
    Screen next;
  };
  const Case cases[] = {
      {"0\n", ReturnContext::MainMenu, Screen::MainMenu},
      {"\n", ReturnContext::MainMenu, Screen::MainMenu},
      {"10588\n0\n", ReturnContext::MainMenu, Screen::MainMenu},
      {"0\n", ReturnContext::ReturnedWithdrawal, Screen::RemoveReturned},
      {"10588\n\n", ReturnContext::ReturnedWithdrawal, Screen::RemoveReturned},
      {"0\n", ReturnContext::ReturnedCheck, Screen::MainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SessionFixture f;
    f.addEntry(101, 5, 10, "A");
    f.session.balance = 40;
    f.session.returnContext = c.returnContext;
    f.console.type(c.keys);
    EXPECT_EQ(f.runOne(Screen::EnterWithdrawals), c.next);
    EXPECT_EQ(f.session.Register.entryCount(), 1);
    EXPECT_EQ(f.session.balance, 40);
    EXPECT_EQ(f.console.beeps(), 0);
  }
}

TEST(EnterWithdrawals, OneWithdrawalPerDateAgainstEveryKind) {
  struct Case {
    const char* name;
    float existing;
    const char* typed;
    bool refused;
  };
  const Case cases[] = {
      {"open withdrawal", 10588, "010588", true},    {"open check", 101, "101", true},
      {"open deposit", 150001, "150001", true},      {"service charge", 625001, "625001", true},
      {"automatic deposit", 650001, "650001", true}, {"cleared withdrawal", 510588, "10588", false},
      {"cleared check", 500101, "101", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    f.addEntry(c.existing, 7, 10, "OLD");
    f.session.balance = 50;
    f.console.type(std::string(c.typed) + "\n");
    if (c.refused) {
      f.console.type("020188\n");
    }
    f.console.type("5\n\nY");
    EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::EnterWithdrawals);
    // The message beeps and waits a second; the confirmation beeps too.
    EXPECT_EQ(f.console.beeps(), c.refused ? 2 : 1);
    EXPECT_EQ(f.console.elapsedSeconds(), c.refused ? 1.0 : 0.0);
    EXPECT_EQ(f.session.Register.entryCount(), 3);
    EXPECT_EQ(f.session.Register[2].docNumber, c.refused ? 20188 : std::stof(c.typed));
    EXPECT_EQ(f.session.Register[2].payee, Marker);
    EXPECT_EQ(f.session.balance, 45);
    EXPECT_EQ(f.trimmedRow(22), "");
  }
}

TEST(EnterWithdrawals, RefusedDateDropsTheWithdrawal) {
  SessionFixture f;
  f.addEntry(10588, 49, 5, Marker);
  f.console.type("10588\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::EnterWithdrawals);
  EXPECT_EQ(f.session.Register.entryCount(), 2);  // taken back, then raised for the next one
  EXPECT_EQ(f.trimmedRow(9), DateLabel + "  ?");
  EXPECT_EQ(f.trimmedRow(11), AmountLabel);
  EXPECT_EQ(f.console.keysLeft(), 0u);
}

TEST(EnterWithdrawals, AccountCodeRules) {
  struct Case {
    const char* typed;
    float code;  // stored, when accepted at once
    bool refused;
  };
  const Case cases[] = {
      {"", 49, false},   {"0", 49, false}, {"help", 49, false},    {"abc", 49, false},
      {"45", 45, false}, {"1", 1, false},  {"12.5", 12.5f, false}, {"46", 0, true},
      {"48", 0, true},   {"49", 0, true},  {"50", 0, true},        {"-1", 0, true},
      {"0.5", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    SessionFixture f;
    f.console.type(std::string("10588\n5\n") + c.typed + "\n");
    if (c.refused) {
      f.console.type("7\n");
    }
    EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::EnterWithdrawals);
    EXPECT_EQ(f.session.Register[1].accountCode, c.refused ? 7 : c.code);
    EXPECT_EQ(f.console.beeps(), c.refused ? 2 : 1);
    EXPECT_EQ(f.console.elapsedSeconds(), c.refused ? 1.0 : 0.0);
    // The hint was written again for the second answer and stays for the confirmation.
    EXPECT_EQ(f.trimmedRow(15), Hint);
    expectColours(f, 15, 26, 52, LightCyanOnBlue);
    EXPECT_EQ(f.row(22).substr(9, 25), " Is that Correct? <Y/N>: ");
  }
}

TEST(EnterWithdrawals, HOpensTheHelpScreenWithTheWithdrawalHeld) {
  for (const char* typed : {"h", "H"}) {
    SCOPED_TRACE(typed);
    SessionFixture f;
    f.session.balance = 20;
    f.console.type(std::string("10588\n2.5\n") + typed + "\n");
    EXPECT_EQ(f.runOne(Screen::EnterWithdrawals), Screen::AccountHelp);
    EXPECT_TRUE(f.session.entry.withdrawalHelp);
    EXPECT_EQ(f.session.entry.withdrawalDate, 10588);
    EXPECT_EQ(f.session.entry.withdrawalAmount, 2.5f);
    EXPECT_EQ(f.session.Register.entryCount(), 1);
    EXPECT_EQ(f.session.Register[1], RegisterEntry{});
    EXPECT_EQ(f.session.balance, 20);
  }
}

TEST(EnterWithdrawals, CodeFromTheHelpScreenIsBookedAtOnceOnAFreshScreen) {
  SessionFixture f;
  f.files.put("accthelp.mnu", "CODES\r\n");
  f.session.balance = 20;
  f.console.type("10588\n2.5\nh\n7\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::WithdrawalStore);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{10588, 7, 2.5f, Marker}));
  EXPECT_EQ(f.session.balance, 17.5f);
  EXPECT_FALSE(f.session.entry.withdrawalHelp);
  EXPECT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.console.beeps(), 0);
  auto rows = withdrawalScreen();
  rows[9] = DateLabel + "  ?";
  expectScreen(f, rows);
}

TEST(EnterWithdrawals, AfterTheHelpScreenTheNextWithdrawalIsAsked) {
  const std::pair<ReturnContext, Screen> cases[] = {
      {ReturnContext::MainMenu, Screen::MainMenu},
      {ReturnContext::ReturnedWithdrawal, Screen::RemoveReturned}};
  for (const auto& [context, next] : cases) {
    SessionFixture f;
    f.session.balance = 20;
    f.session.returnContext = context;
    f.console.type("10588\n2.5\nh\n7\n20188\n3\n\nY0\n");
    EXPECT_EQ(f.runOne(Screen::EnterWithdrawals), Screen::AccountHelp);
    EXPECT_EQ(f.runOne(Screen::AccountHelp), Screen::WithdrawalStore);
    EXPECT_EQ(f.runOne(Screen::WithdrawalStore), next);
    EXPECT_EQ(f.session.Register.entryCount(), 2);
    EXPECT_EQ(f.session.Register[1], (RegisterEntry{10588, 7, 2.5f, Marker}));
    EXPECT_EQ(f.session.Register[2], (RegisterEntry{20188, 49, 3, Marker}));
    EXPECT_EQ(f.session.balance, 14.5f);
  }
}

TEST(EnterWithdrawals, EmptyAnswerOnTheHelpScreenBooksTheDefault) {
  SessionFixture f;
  f.console.type("10588\n2.5\nh\n\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::WithdrawalStore);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{10588, 49, 2.5f, Marker}));
}

TEST(EnterWithdrawals, AnyKeyButYAtTheConfirmationAddsNothing) {
  for (const std::string& key :
       {std::string("N"), std::string("\r"), std::string(1, keys::Escape), std::string("x")}) {
    SessionFixture f;
    f.session.balance = 3;
    f.console.type("10588\n5\n\n");
    f.console.press(key);
    EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::EnterWithdrawals);
    EXPECT_EQ(f.session.Register.entryCount(), 1);
    EXPECT_EQ(f.session.Register[1], RegisterEntry{});
    EXPECT_EQ(f.session.balance, 3);
    // The date and amount are blanked for the next one; the account field and hint stay.
    EXPECT_EQ(f.trimmedRow(9), DateLabel + "  ?");
    EXPECT_EQ(f.trimmedRow(11), AmountLabel);
    EXPECT_EQ(f.trimmedRow(13), AccountLabel + " ?");
    EXPECT_EQ(f.trimmedRow(15), Hint);
    EXPECT_EQ(f.trimmedRow(22), "");

    // The same date is free, and the same index is used.
    SessionFixture again;
    again.session.balance = 3;
    again.console.type("10588\n5\n\n");
    again.console.press(key);
    again.console.type("10588\n6\n3\ny0\n");
    EXPECT_EQ(again.runOne(Screen::EnterWithdrawals), Screen::MainMenu);
    EXPECT_EQ(again.session.Register.entryCount(), 1);
    EXPECT_EQ(again.session.Register[1], (RegisterEntry{10588, 3, 6, Marker}));
    EXPECT_EQ(again.session.balance, -3);
  }
}

TEST(EnterWithdrawals, ForRemoveReturnedStaysOpenUntilZero) {
  SessionFixture f;
  f.session.returnContext = ReturnContext::ReturnedWithdrawal;
  f.console.type("10588\n5\n\nY20188\n6\n3\nY0\n");
  EXPECT_EQ(f.runOne(Screen::EnterWithdrawals), Screen::RemoveReturned);
  EXPECT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.Register[2], (RegisterEntry{20188, 3, 6, Marker}));
  EXPECT_EQ(f.session.balance, -11);
}

TEST(EnterWithdrawals, RefusedAnswersAreAskedAgainBelow) {
  SessionFixture f;
  f.console.type("01/05/88\n010588\n1,250.00\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::EnterWithdrawals);
  EXPECT_EQ(f.trimmedRow(9), DateLabel + "  01/05/88");
  EXPECT_EQ(f.trimmedRow(10), "Redo from start");
  EXPECT_EQ(f.row(11).substr(0, 8), "? 010588");
  EXPECT_EQ(f.trimmedRow(12), "Redo from start");
  EXPECT_EQ(f.trimmedRow(13).substr(0, 2), "? ");
  EXPECT_EQ(f.session.entry.withdrawalDate, 10588);
}

TEST(EnterWithdrawals, OddDatesAreStoredAsTypedAndShownAsEightCharacters) {
  struct Case {
    const char* typed;
    float stored;
    const char* shown;
  };
  const Case cases[] = {
      {"123188", 123188, "12/31/88"},    {"10100", 10100, "01/01/00"},
      {"1234567", 1234567, "23/45/67"},  {"-10588", -10588, "01/05/88"},
      {"10587.5", 10587.5f, "01/05/88"}, {"0.4", 0.4f, "00/00/00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SessionFixture f;
    f.console.type(std::string(c.typed) + "\n1\n\nY");
    EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::EnterWithdrawals);
    EXPECT_EQ(f.session.Register[1].docNumber, c.stored);
    // The date text stays until the next date is asked; it is then blanked.
    EXPECT_EQ(f.trimmedRow(9), DateLabel + "  ?");
    EXPECT_EQ(withdrawalDateText(c.stored), c.shown);
  }
}

TEST(WithdrawalDateText, DigitsPaddedOrCutToSixWithSlashes) {
  const std::pair<float, const char*> cases[] = {
      {10588, "01/05/88"},
      {123188, "12/31/88"},
      {1, "00/00/01"},
      {31589, "03/15/89"},
      {1234567, "23/45/67"},
      {1e7f, "00/00/00"},
      {-10588, "01/05/88"},
      {-1, "00/00/01"},
      {10587.5f, "01/05/88"},
      {10588.5f, "01/05/88"},
      {10588.6f, "01/05/89"},
      {0.4f, "00/00/00"},
      {std::numeric_limits<float>::infinity(), "00/00/00"},
      {std::nanf(""), "00/00/00"},
  };
  for (const auto& [date, text] : cases) {
    EXPECT_EQ(withdrawalDateText(date), text) << date;
  }
  const std::string largest = withdrawalDateText(std::numeric_limits<float>::max());
  EXPECT_EQ(largest.size(), 8u);
  EXPECT_EQ(largest.substr(2, 1) + largest.substr(5, 1), "//");
}

TEST(EnterWithdrawals, FullRegisterIsRefusedBeforeAnyQuestion) {
  const std::pair<ReturnContext, Screen> cases[] = {
      {ReturnContext::MainMenu, Screen::MainMenu},
      {ReturnContext::ReturnedWithdrawal, Screen::RemoveReturned}};
  for (const auto& [context, next] : cases) {
    SessionFixture f;
    fillRegister(f, MaxEntries);
    f.session.balance = 5;
    f.session.returnContext = context;
    f.console.type("10588\n");
    EXPECT_EQ(f.runOne(Screen::EnterWithdrawals), next);
    EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
    EXPECT_EQ(f.session.balance, 5);
    EXPECT_EQ(f.console.keysRead(), 0u);
    EXPECT_EQ(f.console.beeps(), 1);
    EXPECT_EQ(f.console.elapsedSeconds(), RegisterFullPause);
    EXPECT_EQ(f.trimmedRow(22), "");
  }
}

TEST(EnterWithdrawals, LastFreeSlotThroughTheHelpScreen) {
  SessionFixture f;
  fillRegister(f, MaxEntries - 1);
  f.console.type("10588\n5\nh\n7\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterWithdrawals), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
  EXPECT_EQ(f.session.Register[MaxEntries], (RegisterEntry{10588, 7, 5, Marker}));
  EXPECT_EQ(f.session.balance, -5);
  EXPECT_EQ(f.console.elapsedSeconds(), RegisterFullPause);
}

}  // namespace
}  // namespace tally::test
