// The account help screen: the list of codes, the code asked again, and the three ways on.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

const std::string Prompt = at(10, "Enter the Account Code: ?");
const std::string HelpText = "ACCOUNT CODES\r\n 1 Food\t 2 Rent\r\n45 Misc\r\n";

// A session in the middle of a check (or, with `forWithdrawal`, a withdrawal) whose account
// question went to the help screen.
void startHelp(SessionFixture& f, bool forWithdrawal,
               ReturnContext returnContext = ReturnContext::MainMenu) {
  f.files.put("accthelp.mnu", HelpText);
  f.addEntry(5, 3, 1, "OLD");
  f.addEntry(forWithdrawal ? 0 : 101, 0, forWithdrawal ? 0 : 12.5f, forWithdrawal ? "" : "A");
  f.session.entry.withdrawalHelp = forWithdrawal ? 1 : 0;
  f.session.entry.withdrawalDate = 10588;
  f.session.entry.withdrawalAmount = 7.25f;
  f.session.returnContext = returnContext;
}

TEST(AccountHelp, ShowsTheFileAndAsksAtRow23) {
  SessionFixture f;
  startHelp(f, false);
  EXPECT_EQ(f.runUntilKeysEnd(Screen::AccountHelp), Screen::AccountHelp);
  EXPECT_EQ(f.trimmedRow(1), "ACCOUNT CODES");
  EXPECT_EQ(f.trimmedRow(2), " 1 Food  2 Rent");  // the tab goes to column 9
  EXPECT_EQ(f.trimmedRow(3), "45 Misc");
  for (int row = 4; row <= 25; ++row) {
    EXPECT_EQ(f.trimmedRow(row), row == 23 ? Prompt : "") << "row " << row;
  }
  expectColours(f, 23, 1, 80, GreyOnBlack);
}

TEST(AccountHelp, MissingFileShowsANotice) {
  SessionFixture f;
  startHelp(f, false);
  f.files.remove("accthelp.mnu");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::AccountHelp), Screen::AccountHelp);
  EXPECT_EQ(f.trimmedRow(1), "File not found - accthelp.mnu");
  EXPECT_EQ(f.trimmedRow(2), "");
  EXPECT_EQ(f.trimmedRow(23), Prompt);
}

// A help text that is there but cannot be read is not called missing, and the screen goes on.
TEST(AccountHelp, UnreadableFileShowsWhy) {
  SessionFixture f;
  startHelp(f, false);
  f.files.refuse("accthelp.mnu", MemoryFileLayer::Call::Read, EIO);
  EXPECT_EQ(f.runUntilKeysEnd(Screen::AccountHelp), Screen::AccountHelp);
  EXPECT_EQ(f.trimmedRow(1), "accthelp.mnu cannot be read: a read error (Input/output error)");
  EXPECT_EQ(f.trimmedRow(23), Prompt);
}

TEST(AccountHelp, ValidCodeLeadsOnByWhomItServes) {
  struct Case {
    const char* name;
    bool forWithdrawal;
    ReturnContext returnContext;
    Screen next;
  };
  const Case cases[] = {
      {"check from the main menu", false, ReturnContext::MainMenu, Screen::EnterChecks},
      {"check for Remove Returned Documents", false, ReturnContext::ReturnedCheck,
       Screen::RemoveReturned},
      {"check with any other context", false, ReturnContext::RectifySort, Screen::RemoveReturned},
      {"withdrawal from the main menu", true, ReturnContext::MainMenu, Screen::WithdrawalStore},
      {"withdrawal for Remove Returned Documents", true, ReturnContext::ReturnedWithdrawal,
       Screen::WithdrawalStore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    startHelp(f, c.forWithdrawal, c.returnContext);
    f.console.typeLine("12.5");
    EXPECT_EQ(f.runOne(Screen::AccountHelp), c.next);
    EXPECT_EQ(f.session.Register[2].accountCode, 12.5f);
    EXPECT_EQ(f.session.Register.entryCount(), 2);
    EXPECT_EQ(f.console.beeps(), 0);
    EXPECT_EQ(f.session.Register[1], (RegisterEntry{5, 3, 1, "OLD"}));
  }
}

TEST(AccountHelp, InvalidCodesAreAskedAgain) {
  struct Case {
    const char* typed;
    bool forWithdrawal;
  };
  const Case cases[] = {{"", false},   {"0", false},  {"46", false}, {"48", false}, {"49", false},
                        {"50", false}, {"-1", false}, {".9", false}, {"46", true},  {"48", true},
                        {"49", true},  {"50", true},  {"-1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + (c.forWithdrawal ? "\" (withdrawal)" : "\""));
    SessionFixture f;
    startHelp(f, c.forWithdrawal);
    f.console.typeLine(c.typed);
    EXPECT_EQ(f.runUntilKeysEnd(Screen::AccountHelp), Screen::AccountHelp);
    EXPECT_EQ(f.console.beeps(), 1);
    EXPECT_EQ(f.console.elapsedSeconds(), 1.0);
    // The list stays; the message is erased and the prompt written again at its place.
    EXPECT_EQ(f.trimmedRow(1), "ACCOUNT CODES");
    EXPECT_EQ(f.trimmedRow(22), "");
    EXPECT_EQ(f.row(23).substr(0, 35), Prompt + " ");

    SessionFixture answered;
    startHelp(answered, c.forWithdrawal);
    answered.console.typeLines({c.typed, "45"});
    EXPECT_EQ(answered.runOne(Screen::AccountHelp),
              c.forWithdrawal ? Screen::WithdrawalStore : Screen::EnterChecks);
    EXPECT_EQ(answered.session.Register[2].accountCode, 45);
  }
}

TEST(AccountHelp, EmptyOrZeroGivesTheDefaultForAWithdrawal) {
  for (const char* typed : {"", "0", " 0.0"}) {
    SCOPED_TRACE(typed);
    SessionFixture f;
    startHelp(f, true);
    f.console.typeLine(typed);
    EXPECT_EQ(f.runOne(Screen::AccountHelp), Screen::WithdrawalStore);
    EXPECT_EQ(f.session.Register[2].accountCode, AutoWithdrawalAccount);
    EXPECT_EQ(f.console.beeps(), 0);
  }
}

TEST(AccountHelp, TextIsRefusedByThePrompt) {
  SessionFixture f;
  startHelp(f, false);
  f.console.typeLines({"help", "7"});
  EXPECT_EQ(f.runOne(Screen::AccountHelp), Screen::EnterChecks);
  EXPECT_EQ(f.session.Register[2].accountCode, 7);
  EXPECT_EQ(f.console.beeps(), 0);
  // The second prompt stood on row 25, so its answer scrolled the screen up by one row.
  EXPECT_EQ(f.trimmedRow(22), Prompt + " help");
  EXPECT_EQ(f.trimmedRow(23), "Redo from start");
  EXPECT_EQ(f.trimmedRow(24), "Enter the Account Code: ? 7");
}

TEST(AccountHelp, CheckFromTheMainMenuComesBackToAFreshScreen) {
  SessionFixture f;
  f.files.put("accthelp.mnu", HelpText);
  f.session.balance = 10;
  f.console.type("101\nA\n2\nh\n7\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{101, 7, 2, "A"}));
  EXPECT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.balance, 8);
  EXPECT_EQ(f.trimmedRow(1), "");
  EXPECT_EQ(f.trimmedRow(3), at(32, " Enter Checks"));
  EXPECT_EQ(f.trimmedRow(12), at(10, "Check Number: ?"));
  EXPECT_EQ(f.trimmedRow(23), "");
}

}  // namespace
}  // namespace tally::test
