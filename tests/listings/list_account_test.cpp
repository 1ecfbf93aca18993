// List Account: the print question, the listing header, pages of 15 entries and the page waits.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

const std::string Blank(80, ' ');

struct ListingFixture : SessionFixture {
  ListingFixture() {
    session.AccountNames[1] = "Groceries";
    session.AccountNames[5] = "Water & Sewer";
    session.AccountNames[50] = "Deposits";
  }
  // Entries 1 to count: check number i, amount i, payee "PAYEE i", account 1.
  void addChecks(int count) {
    for (int i = 1; i <= count; ++i) {
      addEntry(static_cast<float>(i), 1, static_cast<float>(i), "PAYEE " + std::to_string(i));
    }
  }
  // The row of check i as addChecks makes it.
  static std::string checkRow(int i) {
    char amount[16];
    std::snprintf(amount, sizeof amount, "$%5d.00", i);
    const std::string number = std::to_string(i);
    return rowWith({{10, std::string(6 - number.size(), ' ') + number},
                    {22, amount},
                    {34, "PAYEE " + number},
                    {59, "Groceries"}});
  }
};

TEST(ListAccountQuestion, DrawsTheTitleAndTheQuestion) {
  ListingFixture f;
  EXPECT_EQ(f.runUntilKeysEnd(Screen::ListAccount), Screen::ListAccount);
  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  EXPECT_EQ(f.row(3), rowWith({{34, " List Account "}}));
  expectColours(f, 3, 34, 47, BlackOnGreen);
  EXPECT_EQ(f.row(10), rowWith({{15, " Do you want to PRINT the Account?  <Y/N>: "}}));
  expectColours(f, 10, 15, 57, LightCyanOnBlue);
  expectColours(f, 10, 58, 80, GreyOnBlack);
}

TEST(ListAccountQuestion, OnlyYesPrints) {
  const std::pair<std::string, Screen> cases[] = {
      {"Y", Screen::PrintAccount}, {"y", Screen::PrintAccount}, {"N", Screen::ListAccount},
      {"\r", Screen::ListAccount}, {"1", Screen::ListAccount},  {" ", Screen::ListAccount},
  };
  for (const auto& [key, screen] : cases) {
    ListingFixture f;
    f.addChecks(1);
    f.console.press(key);
    // A key other than Y leaves the listing waiting at its last page.
    EXPECT_EQ(f.runUntilKeysEnd(Screen::ListAccount), screen) << "key " << key;
    if (screen == Screen::PrintAccount) {
      EXPECT_EQ(f.printed(), "");
    } else {
      EXPECT_EQ(f.row(8), ListingFixture::checkRow(1)) << "key " << key;
    }
  }
}

TEST(ListAccountHeader, RowsAndColours) {
  ListingFixture f;
  f.addChecks(3);
  f.session.balance = 87.5f;
  f.console.type("N");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::ListAccount), Screen::ListAccount);

  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  EXPECT_EQ(f.row(3), rowWith({{31, " Account Listing "}}));
  EXPECT_EQ(f.row(4), rowWith({{1, "Balance: "}, {10, "$   87.50"}, {63, "Transactions:   3"}}));
  EXPECT_EQ(f.row(5), Blank);
  EXPECT_EQ(f.row(6),
            "      Transaction #    Amount         Written to            "
            "Account             ");
  EXPECT_EQ(f.row(7), Blank);
  EXPECT_EQ(f.row(24), rowWith({{10,
                                 " Press \"0\" to RETURN to Main Menu or any other key to "
                                 "CONTINUE "}}));
  // The banner, the title, the balance in light green ('G'), the column bar, three checks in
  // the listing's colours, and the prompt.
  expectColourMask(
      f,
      {
          "",
          "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
          "..............................TTTTTTTTTTTTTTTTT",
          ".........GGGGGGGGG",
          "",
          "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
          "",
          ".........LLLLLL......LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
          ".........LLLLLL......LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
          ".........LLLLLL......LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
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
          ".........TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
      },
      {{'G', LightGreenOnBlack}});
}

TEST(ListAccountHeader, TheBalanceIsGreenOnlyAboveZero) {
  struct Case {
    float balance;
    std::string text;
    Colour colour;
  };
  const Case cases[] = {
      {0.01f, "$    0.01", LightGreenOnBlack},    {0, "$    0.00", WhiteOnRed},
      {-3.25f, "$   -3.25", WhiteOnRed},          {99999.99f, "$99999.99", LightGreenOnBlack},
      {100000, "$%100000.00", LightGreenOnBlack},
  };
  for (const Case& c : cases) {
    ListingFixture f;
    f.session.balance = c.balance;
    f.console.type("N");
    f.runUntilKeysEnd(Screen::ListAccount);
    EXPECT_EQ(f.console.textAt(4, 10, c.text.size()), c.text) << c.balance;
    expectColours(f, 4, 10, 9 + static_cast<int>(c.text.size()), c.colour);
  }
}

TEST(ListAccountEntries, ColumnsAndColours) {
  ListingFixture f;
  f.addEntry(1234, 5, 12.5f, "ACME HARDWARE");
  f.addEntry(150007, 50, 250, "<< DEPOSIT >>       ");
  f.addEntry(531589, 49, -3.25f, "^ AUTO WITHDRAWAL ^ ");
  f.addEntry(12, 1, 123456.78f, "Big");
  f.console.type("N");
  f.runUntilKeysEnd(Screen::ListAccount);
  EXPECT_EQ(
      f.row(8),
      rowWith({{10, "  1234"}, {22, "$   12.50"}, {34, "ACME HARDWARE"}, {59, "Water & Sewer"}}));
  EXPECT_EQ(f.row(9),
            rowWith({{10, "150007"}, {22, "$  250.00"}, {34, "<< DEPOSIT >>"}, {59, "Deposits"}}));
  // Account 49 has no name here.
  EXPECT_EQ(f.row(10), rowWith({{10, "531589"}, {22, "$   -3.25"}, {34, "^ AUTO WITHDRAWAL ^"}}));
  EXPECT_EQ(f.row(11),
            rowWith({{10, "    12"}, {22, "$%123456.78"}, {34, "Big"}, {59, "Groceries"}}));
  EXPECT_EQ(f.row(12), Blank);
  // The entry and the blanks its tabs write are 11 on 0, up to the end of the name; the
  // amount is placed, so the cells before it are untouched.
  // A payee padded to 20 characters writes its blanks in 11 on 0 too.
  // Each entry's number and payee in light cyan, its amount and account in the normal colours.
  expectColourMask(
      f, {
             "",
             "....................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
             "..............................TTTTTTTTTTTTTTTTT",
             ".........AAAAAAAAA",
             "",
             "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
             "",
             ".........LLLLLL......LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
             ".........LLLLLL......LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
             ".........LLLLLL......LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
             ".........LLLLLL......LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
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
             ".........TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
         });
}

TEST(ListAccountEntries, AccountCodesWithoutANameShowNothing) {
  const std::pair<float, std::string> cases[] = {
      {0, ""},
      {46, ""},
      {51, ""},
      {99, ""},
      {-1, ""},
      {1, "Groceries"},
      {50, "Deposits"},
      // A code is rounded to the nearest whole number, a half to the even one.
      {0.6f, "Groceries"},
      {1.5f, ""},
      {4.5f, ""},
      {5.5f, ""},
      {49.5f, "Deposits"},
  };
  for (const auto& [code, name] : cases) {
    ListingFixture f;
    f.session.AccountNames[2] = "";
    f.session.AccountNames[6] = "";
    f.addEntry(7, code, 1, "P");
    f.console.type("N");
    f.runUntilKeysEnd(Screen::ListAccount);
    EXPECT_EQ(f.row(8), rowWith({{10, "     7"}, {22, "$    1.00"}, {34, "P"}, {59, name}}))
        << "code " << code;
  }
}

TEST(ListAccountEntries, EmptyRegisterWaitsAtOnceThenReturns) {
  ListingFixture f;
  f.console.type("N");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::ListAccount), Screen::ListAccount);
  EXPECT_EQ(f.row(4).substr(62, 17), "Transactions:   0");
  for (int row = 8; row <= 23; ++row) {
    EXPECT_EQ(f.row(row), Blank) << "row " << row;
  }
  EXPECT_EQ(f.console.row(), 24);
  EXPECT_EQ(f.console.column(), 78);

  ListingFixture g;
  g.console.type("N0");
  EXPECT_EQ(g.runOne(Screen::ListAccount), Screen::MainMenu);
}

TEST(ListAccountPages, FifteenEntriesFillOnePageThenAnEmptyOne) {
  ListingFixture f;
  f.addChecks(15);
  f.console.type("N");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::ListAccount), Screen::ListAccount);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(f.row(7 + i), ListingFixture::checkRow(i)) << "entry " << i;
  }
  EXPECT_EQ(f.row(23), Blank);
  EXPECT_EQ(f.console.row(), 24);
  EXPECT_EQ(f.console.column(), 78);

  // Any key but "0" renews the rows; the final wait comes over an empty page.
  ListingFixture g;
  g.addChecks(15);
  g.console.type("Nx");
  EXPECT_EQ(g.runUntilKeysEnd(Screen::ListAccount), Screen::ListAccount);
  EXPECT_EQ(g.console.keysRead(), 2u);
  for (int row = 8; row <= 23; ++row) {
    EXPECT_EQ(g.row(row), Blank) << "row " << row;
    expectColours(g, row, 1, 80, GreyOnBlack);
  }
  EXPECT_EQ(g.row(4), rowWith({{1, "Balance: "}, {10, "$    0.00"}, {63, "Transactions:  15"}}));
  EXPECT_EQ(g.row(24).substr(9, 7), " Press ");
  EXPECT_EQ(g.console.row(), 24);
  EXPECT_EQ(g.console.column(), 78);
}

TEST(ListAccountPages, TheFinalWaitReturnsToTheMainMenuWhateverTheKey) {
  for (const char* key : {"0", "x", "\r"}) {
    ListingFixture f;
    f.addChecks(15);
    f.console.type("Nx");
    f.console.type(key);
    f.console.type("z");
    EXPECT_EQ(f.runOne(Screen::ListAccount), Screen::MainMenu) << "key " << key;
    EXPECT_EQ(f.console.keysLeft(), 1u);
  }
}

TEST(ListAccountPages, SixteenthEntryStandsAloneOnTheSecondPage) {
  ListingFixture f;
  f.addChecks(16);
  f.console.type("Nx");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::ListAccount), Screen::ListAccount);
  EXPECT_EQ(f.row(8), ListingFixture::checkRow(16));
  for (int row = 9; row <= 23; ++row) {
    EXPECT_EQ(f.row(row), Blank) << "row " << row;
  }
  EXPECT_EQ(f.console.row(), 24);
  EXPECT_EQ(f.console.column(), 78);
}

// An account name of 22 characters ends in column 80, which the next page blanks as well.
TEST(ListAccountPages, TheNextPageBlanksWholeRows) {
  ListingFixture f;
  f.addChecks(16);
  f.session.AccountNames[2] = "Water & Sewer Supplies";
  f.session.Register[2].accountCode = 2;
  f.console.type("Nx");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::ListAccount), Screen::ListAccount);
  EXPECT_EQ(f.row(8), ListingFixture::checkRow(16));
  for (int row = 9; row <= 23; ++row) {
    EXPECT_EQ(f.row(row), Blank) << "row " << row;
    expectColours(f, row, 1, 80, GreyOnBlack);
  }
}

TEST(ListAccountPages, ZeroAtAPageWaitEndsTheListing) {
  ListingFixture f;
  f.addChecks(40);
  f.console.type("Nx0z");
  EXPECT_EQ(f.runOne(Screen::ListAccount), Screen::MainMenu);
  EXPECT_EQ(f.console.keysLeft(), 1u);
  // The second page stands as it was.
  EXPECT_EQ(f.row(8), ListingFixture::checkRow(16));
  EXPECT_EQ(f.row(22), ListingFixture::checkRow(30));
}

TEST(ListAccountPages, ThirdPageAfterTwoKeys) {
  ListingFixture f;
  f.addChecks(32);
  f.console.type("Nxx");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::ListAccount), Screen::ListAccount);
  EXPECT_EQ(f.row(8), ListingFixture::checkRow(31));
  EXPECT_EQ(f.row(9), ListingFixture::checkRow(32));
  EXPECT_EQ(f.row(10), Blank);
}

TEST(ListAccountLongTexts, PayeeOfTwentyFiveCharactersKeepsTheNameOnItsRow) {
  ListingFixture f;
  const std::string payee(25, 'P');
  f.addEntry(1234, 5, 12.5f, payee);
  f.addEntry(1235, 1, 1, "NEXT");
  f.console.type("N");
  f.runUntilKeysEnd(Screen::ListAccount);
  EXPECT_EQ(f.row(8),
            rowWith({{10, "  1234"}, {22, "$   12.50"}, {34, payee}, {59, "Water & Sewer"}}));
  EXPECT_EQ(f.row(9),
            rowWith({{10, "  1235"}, {22, "$    1.00"}, {34, "NEXT"}, {59, "Groceries"}}));
}

TEST(ListAccountLongTexts, LongerPayeePushesTheNameToTheNextRowAndShiftsTheRest) {
  ListingFixture f;
  const std::string payee = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26 characters
  f.addEntry(1234, 5, 12.5f, payee);
  f.addEntry(1235, 1, 1, "NEXT");
  f.console.type("N");
  f.runUntilKeysEnd(Screen::ListAccount);
  EXPECT_EQ(f.row(8), rowWith({{10, "  1234"}, {22, "$   12.50"}, {34, payee}}));
  EXPECT_EQ(f.row(9), rowWith({{59, "Water & Sewer"}}));
  // The blanks the tab writes on the next row are in the entry's colours.
  expectColours(f, 9, 1, 71, LightCyanOnBlack);
  EXPECT_EQ(f.row(10),
            rowWith({{10, "  1235"}, {22, "$    1.00"}, {34, "NEXT"}, {59, "Groceries"}}));
  EXPECT_EQ(f.row(11), Blank);
}

TEST(ListAccountLongTexts, NameLongerThanTwentyTwoGoesToColumnOneOfTheNextRow) {
  ListingFixture f;
  f.session.AccountNames[7] = std::string(22, 'N');
  f.session.AccountNames[8] = std::string(23, 'L');
  f.addEntry(1, 7, 1, "A");
  f.addEntry(2, 8, 2, "B");
  f.addEntry(3, 1, 3, "C");
  f.console.type("N");
  f.runUntilKeysEnd(Screen::ListAccount);
  EXPECT_EQ(f.row(8),
            rowWith({{10, "     1"}, {22, "$    1.00"}, {34, "A"}, {59, std::string(22, 'N')}}));
  EXPECT_EQ(f.row(9), rowWith({{10, "     2"}, {22, "$    2.00"}, {34, "B"}}));
  EXPECT_EQ(f.row(10), rowWith({{1, std::string(23, 'L')}}));
  EXPECT_EQ(f.row(11), rowWith({{10, "     3"}, {22, "$    3.00"}, {34, "C"}, {59, "Groceries"}}));
}

// Entries of two rows each: the page ends before an entry would run onto the prompt on row 24
// (or scroll the screen), and the next page starts with that entry.
TEST(ListAccountLongTexts, PageOfTallEntriesEndsBeforeThePrompt) {
  const auto addTallEntries = [](ListingFixture& f) {
    for (int i = 1; i <= 15; ++i) {
      f.addEntry(static_cast<float>(i), 1, 1, std::string(26, static_cast<char>('A' + i - 1)));
    }
  };
  ListingFixture f;
  addTallEntries(f);
  f.console.type("N");
  f.runUntilKeysEnd(Screen::ListAccount);
  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  EXPECT_EQ(f.row(22).substr(9, 6), "     8");
  EXPECT_EQ(f.row(23), rowWith({{59, "Groceries"}}));
  EXPECT_EQ(f.row(24).substr(9, 7), " Press ");
  EXPECT_EQ(f.console.row(), 24);
  EXPECT_EQ(f.console.column(), 78);

  ListingFixture g;
  addTallEntries(g);
  g.console.type("Nx");
  g.runUntilKeysEnd(Screen::ListAccount);
  EXPECT_EQ(g.row(8).substr(9, 6), "     9");
  EXPECT_EQ(g.row(20).substr(9, 6), "    15");
  EXPECT_EQ(g.row(21), rowWith({{59, "Groceries"}}));
  EXPECT_EQ(g.row(22), Blank);
  EXPECT_EQ(g.row(23), Blank);
  EXPECT_EQ(g.row(3), rowWith({{31, " Account Listing "}}));
  EXPECT_EQ(g.console.row(), 24);
  EXPECT_EQ(g.console.column(), 78);

  ListingFixture h;
  addTallEntries(h);
  h.console.type("Nxx");
  EXPECT_EQ(h.runOne(Screen::ListAccount), Screen::MainMenu);
}

}  // namespace
}  // namespace tally::test
