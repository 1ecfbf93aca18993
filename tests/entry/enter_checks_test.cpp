// Enter Checks: the screen, the questions of one check, the duplicate test, the account code
// and where the screen goes at its end.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "files/register_files.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "ui/screen_messages.h"

namespace tally::test {
namespace {

const std::string NumberLabel = at(10, "Check Number:");
const std::string PayeeLabel = at(10, "Written to:");
const std::string AmountLabel = at(10, "Check Amount:");
const std::string AccountLabel = at(10, "Check Account <Enter H for HELP>:");

// The rows that stay the same while checks are entered.
std::map<int, std::string> checkScreen() {
  return {{2, at(21, " --- TALLYMATE BALANCING PROGRAM ---")},
          {3, at(32, " Enter Checks")},
          {7, at(23, "ENTER DATA ON EACH CHECK WRITTEN")},
          {8, at(21, " To QUIT, enter \"0\" as Check Number")},
          {12, NumberLabel},
          {14, PayeeLabel},
          {16, AmountLabel},
          {18, AccountLabel}};
}

TEST(EnterChecks, BooksACheckAndClearsTheFields) {
  SessionFixture f;
  f.session.balance = 100;
  f.console.type("101\nACME HARDWARE\n12.345\n5\n0\n");
  EXPECT_EQ(f.runOne(Screen::EnterChecks), Screen::MainMenu);

  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{101, 5, 12.35f, "ACME HARDWARE"}));
  EXPECT_EQ(f.session.balance, 100.0f - 12.35f);

  auto rows = checkScreen();
  rows[12] = NumberLabel + " ? 0";
  expectScreen(f, rows);
  // The banner, the title, the quit hint in black on red ('r') and the four labels.
  expectColourMask(f,
                   {
                       "",
                       "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                       "...............................TTTTTTTTTTTTTT",
                       "",
                       "",
                       "",
                       "",
                       "....................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
                       "",
                       "",
                       "",
                       ".........LLLLLLLLLLLLL",
                       "",
                       ".........LLLLLLLLLLL",
                       "",
                       ".........LLLLLLLLLLLLL",
                       "",
                       ".........LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
                   },
                   {{'r', BlackOnRed}});
}

TEST(EnterChecks, ShowsTheAnswersWhileTheCheckIsEntered) {
  SessionFixture f;
  f.console.type("101\nACME, \"HARDWARE\"\n12.345\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);

  auto rows = checkScreen();
  rows[12] = NumberLabel + "  101";
  rows[14] = PayeeLabel + " ACME, \"HARDWARE\"";
  rows[16] = AmountLabel + " $   12.35";
  rows[18] = AccountLabel + "  ?";
  expectScreen(f, rows);
  // Number, payee and amount are stored and the balance lowered before the account code.
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{101, 0, 12.35f, "ACME, \"HARDWARE\""}));
  EXPECT_EQ(f.session.balance, -12.35f);
}

TEST(EnterChecks, NextCheckGoesToTheNextIndex) {
  SessionFixture f;
  f.addEntry(150001, 50, 500, "<< DEPOSIT >>");
  f.session.balance = 500;
  f.console.type("101\nA\n10\n1\n102\nB\n20.5\n45\n0\n");
  EXPECT_EQ(f.runOne(Screen::EnterChecks), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), 3);
  EXPECT_EQ(f.session.Register[2], (RegisterEntry{101, 1, 10, "A"}));
  EXPECT_EQ(f.session.Register[3], (RegisterEntry{102, 45, 20.5f, "B"}));
  EXPECT_EQ(f.session.balance, 469.5f);
}

TEST(EnterChecks, ZeroCheckNumberLeavesByReturnContext) {
  const std::pair<ReturnContext, Screen> cases[] = {
      {ReturnContext::MainMenu, Screen::MainMenu},
      {ReturnContext::ReturnedCheck, Screen::RemoveReturned},
      {ReturnContext::RectifySort, Screen::MainMenu}};
  for (const auto& [context, next] : cases) {
    SessionFixture f;
    f.addEntry(101, 5, 10, "A");
    f.session.balance = 40;
    f.session.returnContext = context;
    f.console.type("\n");
    EXPECT_EQ(f.runOne(Screen::EnterChecks), next) << "returnContext " << static_cast<int>(context);
    EXPECT_EQ(f.session.Register.entryCount(), 1);
    EXPECT_EQ(f.session.balance, 40);
    EXPECT_EQ(f.session.Register[2], RegisterEntry{});
  }
}

TEST(EnterChecks, ForARemovedDocumentTakesOneCheck) {
  SessionFixture f;
  f.session.returnContext = ReturnContext::ReturnedCheck;
  f.console.type("77\nGAS CO\n30\n9\n");
  EXPECT_EQ(f.runOne(Screen::EnterChecks), Screen::RemoveReturned);
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{77, 9, 30, "GAS CO"}));
  EXPECT_EQ(f.console.keysLeft(), 0u);
}

TEST(EnterChecks, RefusedNumbersAreAskedAgainBelow) {
  SessionFixture f;
  f.console.type("abc\n40000\n1,250\n-7\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);
  // Each refusal writes below the answer and asks again there, over the labels.
  EXPECT_EQ(f.trimmedRow(12), NumberLabel + " -7");
  EXPECT_EQ(f.trimmedRow(13), "Redo from start");
  EXPECT_EQ(f.trimmedRow(14), "? 40000  Written to:");
  EXPECT_EQ(f.trimmedRow(15), "Overflow");
  EXPECT_EQ(f.trimmedRow(16), "Redo from startAmount:");
  EXPECT_EQ(f.trimmedRow(17), "? 1,250");
  EXPECT_EQ(f.row(18).substr(0, 15), "Redo from start");
  EXPECT_EQ(f.trimmedRow(19), "? -7");
  EXPECT_EQ(f.session.Register[1].docNumber, -7);
}

TEST(EnterChecks, NegativeAndZeroAmountsAreBooked) {
  SessionFixture f;
  f.session.balance = 10;
  // The amount is shown as typed and then rounded to cents: -0.125 shows as -0.13 (the format
  // rounds halves away from zero) and is booked as -0.12 (halves go up).
  f.console.type("5\nREFUND\n-0.125\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);
  EXPECT_EQ(f.row(16).substr(23, 9), "$   -0.13");
  EXPECT_EQ(f.session.Register[1].amount, -0.12f);
  EXPECT_EQ(f.session.balance, 10.0f + 0.12f);

  SessionFixture zero;
  zero.session.balance = 10;
  zero.console.type("6\nNOTHING\n\n");
  EXPECT_EQ(zero.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);
  EXPECT_EQ(zero.session.Register[1], (RegisterEntry{6, 0, 0, "NOTHING"}));
  EXPECT_EQ(zero.session.balance, 10);
  EXPECT_EQ(zero.row(16).substr(23, 9), "$    0.00");
}

TEST(EnterChecks, RefusedAmountIsAskedAgain) {
  SessionFixture f;
  f.console.type("5\nX\n1,250.00\n1250\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);
  EXPECT_EQ(f.trimmedRow(17), "Redo from start");
  EXPECT_EQ(f.session.Register[1].amount, 1250);
  EXPECT_EQ(f.session.balance, -1250);
}

TEST(EnterChecks, DuplicateNumberAgainstEveryKind) {
  struct Case {
    const char* name;
    float existing;
    const char* typed;
    bool refused;
  };
  const Case cases[] = {
      {"open check", 101, "101", true},
      {"open withdrawal dated 01/05/88", 10588, "10588", true},
      {"check number rounded to a withdrawal", 10588, "10587.6", true},
      {"cleared check", 500101, "101", false},
      {"cleared withdrawal", 510588, "10588", false},
      {"negative withdrawal number", -5, "-5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    f.addEntry(c.existing, 7, 10, "OLD");
    f.session.balance = 50;
    f.console.type(std::string(c.typed) + "\n");
    if (c.refused) {
      f.console.type("202\n");
    }
    f.console.type("NEW\n5\n");
    EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);
    EXPECT_EQ(f.console.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(f.console.elapsedSeconds(), c.refused ? 1.0 : 0.0);
    EXPECT_EQ(f.session.Register.entryCount(), 2);
    EXPECT_EQ(f.session.Register[2].docNumber, c.refused ? 202 : std::stof(c.typed));
    EXPECT_EQ(f.session.Register[2].payee, "NEW");
    EXPECT_EQ(f.session.balance, 45);
    EXPECT_EQ(f.trimmedRow(22), "");
  }
}

TEST(EnterChecks, SameNumberTwiceInARow) {
  SessionFixture f;
  f.console.type("300\nA\n1\n2\n300\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);
  EXPECT_EQ(f.console.beeps(), 1);
  EXPECT_EQ(f.console.elapsedSeconds(), 1.0);
  EXPECT_EQ(f.session.Register.entryCount(), 2);
  // Asked again at its place, blanked, with the duplicate still shown until then.
  EXPECT_EQ(f.trimmedRow(12), NumberLabel + " ?");
  EXPECT_EQ(f.trimmedRow(22), "");
}

TEST(EnterChecks, AccountCodeRules) {
  struct Case {
    const char* typed;
    float code;  // stored, when accepted at once
    bool refused;
  };
  const Case cases[] = {
      {"45", 45, false},  {"1", 1, false},  {"12.5", 12.5f, false}, {"  7", 7, false},
      {"9 kg", 9, false}, {"46", 0, true},  {"0", 0, true},         {"", 0, true},
      {"48", 0, true},    {"49", 0, true},  {"50", 0, true},        {"help", 0, true},
      {"-3", 0, true},    {"0.5", 0, true}, {"45.01", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    SessionFixture f;
    f.console.type(std::string("101\nA\n2\n") + c.typed + "\n");
    if (c.refused) {
      f.console.type("8\n");
    }
    EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);
    EXPECT_EQ(f.session.Register[1].accountCode, c.refused ? 8 : c.code);
    EXPECT_EQ(f.console.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(f.console.elapsedSeconds(), c.refused ? 1.0 : 0.0);
    EXPECT_EQ(f.session.Register.entryCount(), 2);
    EXPECT_EQ(f.row(18).substr(44, 5), "     ");
    EXPECT_EQ(f.trimmedRow(22), "");
  }
}

TEST(EnterChecks, HOpensTheHelpScreenWithTheCheckStored) {
  for (const char* typed : {"h", "H", " h"}) {
    SCOPED_TRACE(typed);
    SessionFixture f;
    f.session.balance = 20;
    f.console.type(std::string("101\nA\n2.5\n") + typed + "\n");
    EXPECT_EQ(f.runOne(Screen::EnterChecks), Screen::AccountHelp);
    EXPECT_EQ(f.session.Register.entryCount(), 1);
    EXPECT_EQ(f.session.Register[1], (RegisterEntry{101, 0, 2.5f, "A"}));
    EXPECT_EQ(f.session.balance, 17.5f);
    EXPECT_FALSE(f.session.entry.withdrawalHelp);
  }
}

TEST(EnterChecks, FractionalCodeIsKeptAndWrittenAsTwoDigits) {
  SessionFixture f;
  f.console.type("101\nA\n2\n12.5\n102\nB\n3\n13.5\n0\n");
  EXPECT_EQ(f.runOne(Screen::EnterChecks), Screen::MainMenu);
  EXPECT_EQ(f.session.Register[1].accountCode, 12.5f);
  EXPECT_EQ(f.session.Register[2].accountCode, 13.5f);
  ASSERT_EQ(saveRegisterFiles(f.session), CommitResult::Done);
  // Halves go to the even neighbour.
  EXPECT_EQ(f.files.contents("checkreg"),
            "000101,12,2,\"A                   \"\r\n"
            "000102,14,3,\"B                   \"\r\n");
}

TEST(EnterChecks, LongPayeeStaysWholeAndTypingStopsAtEightyCharacters) {
  SessionFixture f;
  const std::string eighty(80, 'P');
  f.console.type("101\n" + eighty + "XYZ\n1\n1\n");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EnterChecks), Screen::EnterChecks);
  EXPECT_EQ(f.session.Register[1].payee, eighty);
  EXPECT_EQ(f.console.beeps(), 3);
}

TEST(EnterChecks, FullRegisterIsRefusedBeforeAnyQuestion) {
  const std::pair<ReturnContext, Screen> cases[] = {
      {ReturnContext::MainMenu, Screen::MainMenu},
      {ReturnContext::ReturnedCheck, Screen::RemoveReturned}};
  for (const auto& [context, next] : cases) {
    SessionFixture f;
    for (int i = 1; i <= MaxEntries; ++i) {
      f.addEntry(static_cast<float>(i), 1, 1, "X");
    }
    f.session.balance = 5;
    f.session.returnContext = context;
    f.console.type("999\n");
    EXPECT_EQ(f.runOne(Screen::EnterChecks), next);
    EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
    EXPECT_EQ(f.session.balance, 5);
    EXPECT_EQ(f.console.keysRead(), 0u);
    EXPECT_EQ(f.console.beeps(), 1);
    EXPECT_EQ(f.console.elapsedSeconds(), RegisterFullPause);
    EXPECT_EQ(f.trimmedRow(22), "");
    EXPECT_EQ(f.trimmedRow(12), NumberLabel);
  }
}

TEST(EnterChecks, LastFreeSlotTakesOneMoreCheck) {
  SessionFixture f;
  for (int i = 1; i < MaxEntries; ++i) {
    f.addEntry(static_cast<float>(i), 1, 1, "X");
  }
  f.console.type("999\nLAST\n4\n3\n998\n");
  EXPECT_EQ(f.runOne(Screen::EnterChecks), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
  EXPECT_EQ(f.session.Register[MaxEntries], (RegisterEntry{999, 3, 4, "LAST"}));
  EXPECT_EQ(f.session.balance, -4);
  EXPECT_EQ(f.console.keysLeft(), 4u);
  EXPECT_EQ(f.console.elapsedSeconds(), RegisterFullPause);
}

}  // namespace
}  // namespace tally::test
