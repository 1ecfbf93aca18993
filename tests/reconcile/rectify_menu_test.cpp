// The Rectify Statement menu: its box, its choices and the resets on every entry.
#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "support/cp437_text.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

TEST(RectifyMenu, DrawsTheBoxAndThePrompt) {
  SessionFixture f;
  EXPECT_EQ(f.runUntilKeysEnd(Screen::RectifyMenu), Screen::RectifyMenu);
  const char* box[] = {
      "╔═════════════════════════╗ ", "║  RECTIFY STATEMENT MENU ║ ",
      "╠═════════════════════════╣ ", "║                         ║ ",
      "║  1. Remove Returned     ║ ", "║     Documents           ║ ",
      "║                         ║ ", "║  2. Balance Statement   ║ ",
      "║                         ║ ", "║  3. Print Account       ║ ",
      "║                         ║ ", "║  4. Output Archive File ║ ",
      "║                         ║ ", "║  0. RETURN to Main Menu ║ ",
      "║                         ║ ", "╚═════════════════════════╝ ",
  };
  for (int line = 0; line < 16; ++line) {
    const int row = 3 + line;
    const std::string expected = std::string(24, ' ') + boxText(box[line]);
    ASSERT_EQ(expected.size(), 52u);
    EXPECT_EQ(f.row(row), expected + std::string(28, ' ')) << "row " << row;
    expectColours(f, row, 25, 52, LightCyanOnBlack);
  }
  EXPECT_EQ(f.trimmedRow(1), "");
  EXPECT_EQ(f.trimmedRow(2), "");
  EXPECT_EQ(f.trimmedRow(19), "");
  EXPECT_EQ(f.trimmedRow(22), "          Press Choice");
  expectColours(f, 22, 10, 23, RedOnGreyBlinking);
  EXPECT_EQ(f.console.cellAt(22, 24), (Cell{' ', 7, 0}));
}

struct ChoiceCase {
  std::string key;
  Screen next;
  ReturnContext returnContext;
};

TEST(RectifyMenu, EveryKeyLeadsToItsScreen) {
  const ChoiceCase cases[] = {
      {"1", Screen::RemoveReturned, ReturnContext::MainMenu},
      {"2", Screen::BalanceStatement, ReturnContext::MainMenu},
      {"3", Screen::PrintAccount, ReturnContext::RectifyPrint},
      {"4", Screen::OutputArchive, ReturnContext::MainMenu},
      {"0", Screen::MainMenu, ReturnContext::MainMenu},
      {"5", Screen::MainMenu, ReturnContext::MainMenu},
      {"9", Screen::MainMenu, ReturnContext::MainMenu},
      {"x", Screen::MainMenu, ReturnContext::MainMenu},
      {"\r", Screen::MainMenu, ReturnContext::MainMenu},
      {keys::extended(keys::F1), Screen::MainMenu, ReturnContext::MainMenu},
  };
  for (const ChoiceCase& choice : cases) {
    SessionFixture f;
    f.session.returnContext = ReturnContext::ReturnedWithdrawal;
    f.console.press(choice.key);
    EXPECT_EQ(f.runOne(Screen::RectifyMenu), choice.next) << "key " << choice.key;
    EXPECT_EQ(f.session.returnContext, choice.returnContext) << "key " << choice.key;
  }
}

TEST(RectifyMenu, EveryEntryResetsTheReturnContext) {
  SessionFixture f;
  f.session.reconcile.returnedDocNumber = 7;
  f.session.returnContext = ReturnContext::RectifySort;
  f.console.type("0");
  EXPECT_EQ(f.runOne(Screen::RectifyMenu), Screen::MainMenu);
  EXPECT_EQ(f.session.returnContext, ReturnContext::MainMenu);
  // The last number typed on Remove Returned Documents stays for its next visit.
  EXPECT_EQ(f.session.reconcile.returnedDocNumber, 7);
}

// Print Account, started from here, prints the register and comes back to this menu.
TEST(RectifyMenu, PrintAccountComesBackToThisMenu) {
  SessionFixture f;
  f.addEntry(101, 5, 12.5f, "ACME HARDWARE");
  f.console.type("3");
  f.console.type(" ");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::RectifyMenu), Screen::RectifyMenu);
  EXPECT_EQ(f.console.textAt(4, 25, 28), boxText("║  RECTIFY STATEMENT MENU ║ "));
  EXPECT_EQ(f.session.returnContext, ReturnContext::MainMenu);
  EXPECT_NE(f.printed().find("\r\n            101        12.50     ACME HARDWARE"),
            std::string::npos)
      << f.printed();
}

}  // namespace
}  // namespace tally::test
