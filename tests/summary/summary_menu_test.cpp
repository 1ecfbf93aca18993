// The Return Summary menu, its two questions and the unavailable-archive message.
#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "support/cp437_text.h"
#include "support/register_data.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

bool showsMenu(const SessionFixture& f) {
  return f.console.textAt(4, 25, 28) == boxText("║   RETURN SUMMARY MENU   ║ ");
}

bool showsMonthQuestion(const SessionFixture& f) {
  return f.console.textAt(10, 10, 51) == "Enter the MONTH and YEAR to search archive: <mmyy> ";
}

TEST(SummaryMenu, DrawsTheBoxAndThePrompt) {
  SessionFixture f;
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  const char* box[] = {
      "╔═════════════════════════╗ ", "║   RETURN SUMMARY MENU   ║ ",
      "╠═════════════════════════╣ ", "║                         ║ ",
      "║  1. Summary by Account  ║ ", "║                         ║ ",
      "║  2. Locate Checks for   ║ ", "║     Selected Account    ║ ",
      "║                         ║ ", "║  0. RETURN to Main Menu ║ ",
      "║                         ║ ", "╚═════════════════════════╝ ",
  };
  for (int i = 0; i < 12; ++i) {
    const int row = i + 3;
    const std::string expected = boxText(box[i]);
    ASSERT_EQ(expected.size(), 28u);
    EXPECT_EQ(f.row(row), std::string(24, ' ') + expected + std::string(28, ' ')) << "row " << row;
    expectColours(f, row, 25, 52, LightCyanOnBlack);
    expectColours(f, row, 53, 80, GreyOnBlack);
  }
  EXPECT_EQ(f.trimmedRow(15), "");
  EXPECT_EQ(f.console.textAt(20, 15, 14), " Press Choice ");
  expectColours(f, 20, 15, 28, RedOnGreyBlinking);
  expectColours(f, 20, 29, 80, GreyOnBlack);
  EXPECT_TRUE(f.session.summary.archiveOpenFlag);
}

TEST(SummaryMenu, ZeroLettersAndSpecialKeysLeaveForTheMainMenu) {
  const std::string keysToLeave[] = {
      "0", "a", "Q", " ", std::string(1, keys::Enter), keys::extended(keys::F1)};
  for (const std::string& key : keysToLeave) {
    SessionFixture f;
    f.console.press(key);
    EXPECT_EQ(f.runOne(Screen::SummaryMenu), Screen::MainMenu) << "key " << int(key[0]);
    EXPECT_FALSE(f.session.summary.archiveOpenFlag);
  }
}

TEST(SummaryMenu, ChoicesThreeToNineReadTheArchiveAndShowTheMenuAgain) {
  for (const char* key : {"3", "9"}) {
    SessionFixture f;
    f.files.put("CHK0188.ACV", archiveLine(101, 5, 12.5f));
    f.console.type(key);
    f.console.typeLine("0188");
    EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu) << key;
    EXPECT_TRUE(showsMenu(f)) << key;
    EXPECT_EQ(f.session.summary.summaryFileName, "CHK0188.ACV");
    EXPECT_TRUE(f.session.summary.archiveOpenFlag);
    EXPECT_EQ(f.session.summary.accountTotals[5], 0);
    EXPECT_EQ(f.console.keysRead(), 6u);
  }
}

TEST(SummaryMenu, ChoiceOneLeadsToTheSummaryWithTheTotals) {
  SessionFixture f;
  f.files.put("CHK0188.ACV", archiveLine(101, 5, 12.5f) + archiveLine(102, 5, 1));
  f.console.type("1");
  f.console.typeLine("0188");
  EXPECT_EQ(f.runOne(Screen::SummaryMenu), Screen::SummaryByAccount);
  EXPECT_EQ(f.session.summary.accountTotals[5], 13.5f);
  EXPECT_TRUE(f.session.summary.archiveOpenFlag);
  // Option 1 asks no account code.
  EXPECT_EQ(f.session.summary.selectedAccount, 0);
}

TEST(SummaryMenu, EveryShowingStartsAFreshScan) {
  SessionFixture f;
  f.files.put("CHK0188.ACV", archiveLine(101, 5, 12.5f));
  f.console.type("1");
  f.console.typeLine("0188");
  f.console.type(" ");  // leaves the summary
  f.console.type("1");
  f.console.typeLine("0188");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryByAccount);
  EXPECT_EQ(f.session.summary.accountTotals[5], 12.5f);
}

TEST(MonthQuestion, IsDrawnUnderItsTitle) {
  SessionFixture f;
  f.console.type("1");
  f.console.type("01");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  EXPECT_EQ(f.console.textAt(3, 22, 35), " Summarize Returned Document Files ");
  expectColours(f, 3, 22, 56, BlackOnGreen);
  expectColours(f, 3, 57, 80, GreyOnBlack);
  EXPECT_TRUE(showsMonthQuestion(f));
  expectColours(f, 10, 10, 60, CyanOnBlack);
  // The answer is typed at column 61, in 7 on 0.
  EXPECT_EQ(f.console.textAt(10, 61, 3), "01 ");
  expectColours(f, 10, 61, 62, GreyOnBlack);
}

TEST(MonthQuestion, AnswersOfTheWrongLengthAreAskedAgain) {
  for (const char* wrong : {"188", "01888", "1", "0188 "}) {
    SessionFixture f;
    f.files.put("CHK0188.ACV", "");
    f.console.type("1");
    f.console.typeLines({wrong, "0188"});
    EXPECT_EQ(f.runOne(Screen::SummaryMenu), Screen::SummaryByAccount) << wrong;
    EXPECT_EQ(f.console.beeps(), 1) << wrong;
    EXPECT_EQ(f.console.elapsedSeconds(), 2) << wrong;
    EXPECT_EQ(f.session.summary.summaryFileName, "CHK0188.ACV");
  }
}

TEST(MonthQuestion, TheRefusalMessageStandsForTwoSecondsThenTheQuestionIsDrawnAgain) {
  SessionFixture f;
  f.console.type("1");
  f.console.typeLine("188");
  f.console.type("01");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_TRUE(showsMonthQuestion(f));
  // The question was drawn afresh: the refused answer and the message are gone.
  EXPECT_EQ(f.console.textAt(10, 61, 3), "01 ");
  EXPECT_EQ(f.trimmedRow(11), "");
  EXPECT_EQ(f.trimmedRow(15), "");
}

TEST(MonthQuestion, AnEmptyAnswerGoesBackToTheMenu) {
  SessionFixture f;
  f.console.type("2");
  f.console.typeLines({"7", ""});
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_TRUE(showsMenu(f));
  EXPECT_EQ(f.console.beeps(), 0);
  EXPECT_TRUE(f.session.summary.archiveOpenFlag);
}

TEST(MonthQuestion, AnyFourCharactersAreTakenAsAMonth) {
  SessionFixture f;
  f.files.put("CHK 188.ACV", archiveLine(101, 5, 2));
  f.console.type("1");
  f.console.typeLine(" 188");
  EXPECT_EQ(f.runOne(Screen::SummaryMenu), Screen::SummaryByAccount);
  EXPECT_EQ(f.session.summary.summaryFileName, "CHK 188.ACV");
  EXPECT_EQ(f.session.summary.accountTotals[5], 2);
}

TEST(AccountCodeQuestion, IsDrawnUnderItsTitle) {
  SessionFixture f;
  f.console.type("2");
  f.console.type("12");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  EXPECT_EQ(f.console.textAt(3, 28, 23), " Print Account Summary ");
  expectColours(f, 3, 28, 50, BlackOnGreen);
  EXPECT_EQ(f.console.textAt(10, 10, 43), " Enter the account code you wish to check: ");
  expectColours(f, 10, 10, 52, CyanOnBlack);
  EXPECT_EQ(f.console.textAt(10, 53, 3), "12 ");
  expectColours(f, 10, 53, 54, GreyOnBlack);
}

TEST(AccountCodeQuestion, OutOfRangeAnswersAreAskedAgainAtOnce) {
  // Each refused answer is followed by the one that is taken.
  const std::pair<const char*, float> cases[] = {{"0", 7}, {"46", 7},  {"abc", 7},
                                                 {"", 7},  {"-3", 45}, {"45.5", 1}};
  for (const auto& [refused, taken] : cases) {
    SessionFixture f;
    f.files.put("CHK0188.ACV", "");
    f.console.type("2");
    f.console.typeLines({refused, taken == 7 ? "7abc" : (taken == 45 ? "45" : "1"), "0188"});
    EXPECT_EQ(f.runOne(Screen::SummaryMenu), Screen::LocateChecks) << refused;
    EXPECT_EQ(f.session.summary.selectedAccount, taken) << refused;
    EXPECT_EQ(f.console.beeps(), 0) << refused;
    EXPECT_EQ(f.console.elapsedSeconds(), 0) << refused;
  }
}

TEST(AccountCodeQuestion, TheNumberAtTheStartOfTheAnswerIsTaken) {
  const std::pair<const char*, float> cases[] = {
      {"7abc", 7}, {"1.5", 1.5f}, {" 4 5", 45}, {"45", 45}, {"1", 1}};
  for (const auto& [answer, account] : cases) {
    SessionFixture f;
    f.files.put("CHK0188.ACV", "");
    f.console.type("2");
    f.console.typeLines({answer, "0188"});
    EXPECT_EQ(f.runOne(Screen::SummaryMenu), Screen::LocateChecks) << answer;
    EXPECT_EQ(f.session.summary.selectedAccount, account) << answer;
  }
}

TEST(AccountCodeQuestion, ARefusedAnswerRedrawsTheQuestion) {
  SessionFixture f;
  f.console.type("2");
  f.console.typeLine("46");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_EQ(f.console.textAt(10, 10, 43), " Enter the account code you wish to check: ");
  EXPECT_EQ(f.console.textAt(10, 53, 3), "   ");
  EXPECT_EQ(f.trimmedRow(11), "");
}

TEST(UnavailableArchive, AMissingFileIsNamedBelowTheMonthQuestion) {
  SessionFixture f;
  f.console.type("1");
  f.console.typeLine("0288");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_EQ(f.console.beeps(), 1);
  EXPECT_TRUE(showsMonthQuestion(f));
  EXPECT_EQ(f.row(20), std::string(18, ' ') + " That File, CHK0288.ACV is NOT Available " +
                           std::string(21, ' '));
  EXPECT_EQ(f.row(22), std::string(9, ' ') + " Press Any Key to CONTINUE " + std::string(44, ' '));
  EXPECT_TRUE(f.session.summary.archiveOpenFlag);
  // The month question, the message in white on red and the prompt in light cyan on blue.
  expectColourMask(f, {
                          "",
                          "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                          ".....................TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          ".........DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "..................AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                          "",
                          ".........HHHHHHHHHHHHHHHHHHHHHHHHHHH",
                      });
}

TEST(UnavailableArchive, AnyKeyLeadsBackToTheMenuWithClearedTables) {
  SessionFixture f;
  f.console.type("1");
  f.console.typeLine("0288");
  f.console.type("0");  // any key: even 0 only continues here
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_TRUE(showsMenu(f));
  EXPECT_TRUE(f.session.summary.archiveOpenFlag);
}

TEST(UnavailableArchive, TheNextScanReadsAnotherFile) {
  SessionFixture f;
  f.files.put("CHK0188.ACV", archiveLine(101, 5, 12.5f));
  f.console.type("1");
  f.console.typeLine("0288");
  f.console.type(" ");
  f.console.type("1");
  f.console.typeLine("0188");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryByAccount);
  EXPECT_EQ(f.session.summary.accountTotals[5], 12.5f);
}

TEST(UnavailableArchive, AReadPastTheEndMidwayReportsTheFile) {
  SessionFixture f;
  f.files.put("CHK0188.ACV", archiveLine(101, 5, 12.5f) + "000102,05");
  f.console.type("1");
  f.console.typeLine("0188");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_EQ(f.console.textAt(20, 19, 41), " That File, CHK0188.ACV is NOT Available ");
  // The record read before the failure counted; the menu that follows clears it.
  EXPECT_EQ(f.session.summary.accountTotals[5], 12.5f);
}

TEST(UnavailableArchive, TheMenuAfterTheMessageClearsWhatTheFailedScanAdded) {
  SessionFixture f;
  f.files.put("CHK0188.ACV", archiveLine(101, 5, 12.5f) + "\r\n");
  f.console.type("1");
  f.console.typeLine("0188");
  f.console.type(" ");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_EQ(f.console.beeps(), 1);
  EXPECT_TRUE(showsMenu(f));
  EXPECT_EQ(f.session.summary.accountTotals[5], 0);
}

TEST(UnavailableArchive, ALocateScanOfAMissingFileIsReportedToo) {
  SessionFixture f;
  f.console.type("2");
  f.console.typeLines({"7", "1299"});
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_EQ(f.console.textAt(20, 19, 41), " That File, CHK1299.ACV is NOT Available ");
}

}  // namespace
}  // namespace tally::test
