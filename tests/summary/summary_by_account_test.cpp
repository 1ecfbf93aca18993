// Summary by Account: the month's totals of the 45 user accounts in three columns.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/register_data.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

const std::string Hyphens = "--------";

class SummaryByAccountTest : public ::testing::Test {
 protected:
  // Runs the menu with option 1 over `archive` up to the key wait of the summary.
  void showSummary(const std::string& archive) {
    f.files.put("CHK0188.ACV", archive);
    f.console.type("1");
    f.console.typeLine("0188");
    ASSERT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryByAccount);
  }

  SessionFixture f;
};

TEST_F(SummaryByAccountTest, TotalsInThreeColumns) {
  f.session.AccountNames[1] = "Groceries and Household";
  f.session.AccountNames[2] = "Rent";
  f.session.AccountNames[16] = "Utilities";
  f.session.AccountNames[31] = "Car";
  f.session.AccountNames[45] = "Savings";
  showSummary(archiveLine(101, 1, 12.5f) + archiveLine(102, 1, .25f) +  // positive
              archiveLine(103, 2, 10) + archiveLine(104, 2, -10) +      // zero
              archiveLine(105, 3, -5) +                                 // negative
              archiveLine(106, 16, 100000) +                            // overflows
              archiveLine(107, 17, 99999.99f) + archiveLine(108, 31, 123456.8f) +
              archiveLine(109, 45, -1) + archiveLine(110, 30, .004f) + archiveLine(111, 30, .004f));

  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  EXPECT_EQ(f.row(3), rowWith({{29, " Summarize by Account "}}));
  expectColours(f, 3, 29, 50, BlackOnGreen);
  EXPECT_EQ(f.trimmedRow(4), "");

  EXPECT_EQ(f.row(5), rowWith({{1, "Groceries and "},
                               {16, "$   12.75"},
                               {28, "Utilities"},
                               {43, "$%100000.00"},
                               {55, "Car"},
                               {70, "$%123456.80"}}));
  EXPECT_EQ(f.row(6), rowWith({{1, "Rent"}, {17, Hyphens}, {43, "$99999.99"}, {72, Hyphens}}));
  EXPECT_EQ(f.row(7), rowWith({{17, Hyphens}, {44, Hyphens}, {72, Hyphens}}));
  // The sums are not rounded to cents: two amounts of .004 make a positive total.
  EXPECT_EQ(f.row(19), rowWith({{17, Hyphens}, {43, "$    0.01"}, {55, "Savings"}, {72, Hyphens}}));

  // Names in light cyan, totals in light red, the hyphens of no total in light green ('G').
  expectColourMask(
      f,
      {
          "",
          "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
          "............................TTTTTTTTTTTTTTTTTTTTTT",
          "",
          "LLLLLLLLLLLLLL.FFFFFFFFF...LLLLLLLLL......FFFFFFFFFFF.LLL............FFFFFFFFFFF",
          "LLLL............GGGGGGGG..................FFFFFFFFF....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG...................GGGGGGGG....................GGGGGGGG",
          "................GGGGGGGG..................FFFFFFFFF...LLLLLLL..........GGGGGGGG",
          "",
          "",
          "",
          "",
          ".........AAAAAAAAAAAAAAAAAAAAAAAAAAA",
      },
      {{'G', LightGreenOnBlack}});

  for (int row = 20; row <= 23; ++row) {
    EXPECT_EQ(f.trimmedRow(row), "") << "row " << row;
  }
  EXPECT_EQ(f.row(24), rowWith({{10, " Press Any Key to CONTINUE "}}));
  expectColours(f, 24, 10, 36, WhiteOnRed);
  expectColours(f, 24, 37, 80, GreyOnBlack);
}

TEST_F(SummaryByAccountTest, AccountsOutsideOneToFortyFiveShowNothing) {
  f.session.AccountNames[46] = "Spare";
  f.session.AccountNames[50] = "Deposits";
  showSummary(archiveLine(150001, 50, 250) + archiveLine(125001, 48, 5) +
              archiveLine(31589, 49, 35.75f) + archiveLine(1, 0, 7) + "000002,99,8,\"X\"\r\n");
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(f.row(i + 4), rowWith({{17, Hyphens}, {44, Hyphens}, {72, Hyphens}}))
        << "row " << i + 4;
  }
}

TEST_F(SummaryByAccountTest, AnEmptyArchiveShowsHyphensInAllPlaces) {
  showSummary("");
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(f.row(i + 4), rowWith({{17, Hyphens}, {44, Hyphens}, {72, Hyphens}}))
        << "row " << i + 4;
  }
}

TEST_F(SummaryByAccountTest, NamesShowTheirFirstFourteenCharacters) {
  f.session.AccountNames[15] = "Twenty Characters!!!";
  f.session.AccountNames[30] = "Exactly Fourte";
  f.session.AccountNames[44] = "Short";
  showSummary("");
  EXPECT_EQ(f.row(19), rowWith({{1, "Twenty Charact"},
                                {17, Hyphens},
                                {28, "Exactly Fourte"},
                                {44, Hyphens},
                                {72, Hyphens}}));
  EXPECT_EQ(f.row(18), rowWith({{17, Hyphens}, {44, Hyphens}, {55, "Short"}, {72, Hyphens}}));
}

TEST_F(SummaryByAccountTest, AnyKeyLeadsBackToTheMenuWhichClearsTheTotals) {
  showSummary(archiveLine(101, 1, 12.5f));
  f.console.type("0");
  EXPECT_EQ(f.runOne(Screen::SummaryByAccount), Screen::SummaryMenu);
  EXPECT_EQ(f.session.summary.accountTotals[1], 12.5f);
  EXPECT_EQ(f.runUntilKeysEnd(Screen::SummaryMenu), Screen::SummaryMenu);
  EXPECT_EQ(f.session.summary.accountTotals[1], 0);
}

}  // namespace
}  // namespace tally::test
