// The spine of a session: title screen, bold question, main menu, Manual File Output and E.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "support/cp437_text.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

TEST(Startup, TitleScreenWaitsForAnyKey) {
  SessionFixture f;
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Startup);
  EXPECT_EQ(f.row(1).substr(34, 9), "TALLYMATE");
  EXPECT_EQ(f.row(2).substr(29, 19), "Version 3.2 (Color)");
  EXPECT_EQ(f.row(24).substr(25, 27), " PRESS ANY KEY TO CONTINUE ");
  EXPECT_EQ(f.trimmedRow(3), "");
  // The title screen's colours.
  expectColourMask(f,
                   {
                       "..................................mmmmmmmmm",
                       ".............................mmmmmmmmmmmmmmmmmmm",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       ".........................AAAAAAAAAAAAAAAAAAAAAAAAAAA",
                   },
                   {{'m', LightMagentaOnBlack}});
}

TEST(Startup, BoldQuestionAfterTheFilesAreRead) {
  SessionFixture f;
  f.files.put("checkreg", "001234,05,12.5,\"ACME HARDWARE       \"\r\n");
  f.files.put("balance", "87.5\r\n");
  f.files.put("account.dat", "Food\r\nRent\r\n");
  f.console.type("x");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Startup);
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.balance, 87.5f);
  EXPECT_EQ(f.session.AccountNames[2], "Rent");
  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  expectColours(f, 2, 21, 57, WhiteOnBlue);
  EXPECT_EQ(f.row(7).substr(9, 49), " Do you want bold printing of Auto-Checks? <Y/N> ");
  expectColours(f, 7, 10, 58, RedOnBlack);
}

TEST(Startup, OnlyYesAsksForBoldChecks) {
  const std::pair<std::string, bool> cases[] = {
      {"y", true}, {"Y", true}, {"n", false}, {"\r", false}, {std::string(1, keys::Escape), false}};
  for (const auto& [key, bold] : cases) {
    SessionFixture f;
    f.console.type(" ");
    f.console.press(key);
    EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::MainMenu);
    EXPECT_EQ(f.session.boldChecks, bold) << "key " << key;
  }
}

TEST(MainMenu, DrawsTheBoxAndThePrompt) {
  SessionFixture f;
  EXPECT_EQ(f.runUntilKeysEnd(Screen::MainMenu), Screen::MainMenu);
  const char* box[] = {
      "             ╔═════════════════════════╗              ",
      "             ║   TALLYMATE MAIN MENU   ║              ",
      "╔════════════╩═════════════════════════╩════════════╗ ",
      "║                                                   ║ ",
      "║  1. Enter Checks           6. Rectify Statement   ║ ",
      "║  2. Enter Deposits         7. Summarize Returns   ║ ",
      "║  3. Enter Withdrawals      8. Write Auto Checks   ║ ",
      "║  4. List/Print Account     9. Manual File Output  ║ ",
      "║  5. Sort Check File        E. END This Session    ║ ",
      "║                                                   ║ ",
      "╚═══════════════════════════════════════════════════╝ ",
  };
  for (int i = 0; i < 11; ++i) {
    const std::string expected = boxText(box[i]);
    ASSERT_EQ(expected.size(), 54u);
    EXPECT_EQ(f.row(3 + i), std::string(13, ' ') + expected + std::string(13, ' '));
    expectColours(f, 3 + i, 14, 67, WhiteOnBlack);
  }
  EXPECT_EQ(f.row(15).substr(9, 14), " Press Choice ");
  expectColours(f, 15, 10, 23, RedOnGreyBlinking);
  EXPECT_EQ(f.console.cellAt(15, 24).fg, 7);
  EXPECT_EQ(f.trimmedRow(14), "");
}

TEST(MainMenu, KeysThatAreNotChoicesRedrawTheMenu) {
  SessionFixture f;
  for (const std::string& key : {std::string("0"), std::string("X"), keys::extended(keys::F1),
                                 std::string("\r"), std::string(" ")}) {
    f.console.press(key);
  }
  EXPECT_EQ(f.runUntilKeysEnd(Screen::MainMenu), Screen::MainMenu);
  EXPECT_EQ(f.console.keysRead(), 5u);
  EXPECT_EQ(f.row(4).substr(26, 27), boxText("║   TALLYMATE MAIN MENU   ║"));
}

TEST(MainMenu, ChoicesLeadToTheirScreens) {
  const std::pair<char, Screen> cases[] = {
      {'1', Screen::EnterChecks}, {'2', Screen::EnterDeposits}, {'3', Screen::EnterWithdrawals},
      {'4', Screen::ListAccount}, {'5', Screen::SortCheckFile}, {'6', Screen::RectifyMenu},
      {'7', Screen::SummaryMenu}, {'8', Screen::CheckPrinter},  {'9', Screen::ManualFileOutput},
      {'E', Screen::EndSession},  {'e', Screen::EndSession},
  };
  for (const auto& [key, screen] : cases) {
    SessionFixture f;
    f.console.type(std::string(1, key));
    EXPECT_EQ(f.runOne(Screen::MainMenu), screen) << "key " << key;
  }
}

TEST(MainMenu, ManualFileOutputThenEndWriteTheSameFiles) {
  SessionFixture f;
  f.addEntry(1234, 5, 12.5f, "ACME HARDWARE");
  f.addEntry(150002, 50, 250, "<< DEPOSIT >>");
  f.session.balance = -12.5f + 250;
  f.console.type("9");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::MainMenu), Screen::MainMenu);
  const std::string register1 = f.files.contents("checkreg");
  EXPECT_EQ(register1,
            "001234,05,12.5,\"ACME HARDWARE       \"\r\n"
            "150002,50,250,\"<< DEPOSIT >>       \"\r\n");
  EXPECT_EQ(f.files.contents("balance"), "237.5\r\n");

  f.console.type("e");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::MainMenu), Screen::Exit);
  EXPECT_EQ(f.files.contents("checkreg"), register1);
  EXPECT_EQ(f.files.contents("balance"), "237.5\r\n");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(f.trimmedRow(row), "");
  }
  EXPECT_EQ(f.console.cellAt(1, 1), Cell{});
}

TEST(Session, StartToEndOnAnEmptyFolder) {
  SessionFixture f;
  f.console.type(" nE");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Exit);
  EXPECT_EQ(f.files.contents("checkreg"), "");
  EXPECT_EQ(f.files.contents("balance"), "0\r\n");
  EXPECT_EQ(f.files.names(), (std::vector<std::string>{"balance", "checkreg"}));
}

}  // namespace
}  // namespace tally::test
