// Locate Checks: the documents of one account in one archive, two a row, sixteen rows a page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/number_formats.h"
#include "support/register_data.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

// Documents 1 to `count` of account 7, each of its own number in dollars.
std::string numberedArchive(int count) {
  std::string archive;
  for (int n = 1; n <= count; ++n) {
    archive += archiveLine(static_cast<float>(n), 7, static_cast<float>(n));
  }
  return archive;
}

// The row of the listing that shows documents `first` and `first` + 1 of numberedArchive.
std::string pairRow(int first) {
  const auto a = static_cast<float>(first);
  const auto b = static_cast<float>(first + 1);
  return rowWith({{10, formatNumber("#####", a)},
                  {20, moneyText(a)},
                  {50, formatNumber("#####", b)},
                  {60, moneyText(b)}});
}

const std::string PagePrompt = " Press \"0\" to RETURN to Main Menu or any other key to CONTINUE ";

// Runs the menu with option 2 for `account` over `archive`, then the listing with `pageKeys`;
// returns the screen that waits when the keys run out.
Screen locate(SessionFixture& f, const std::string& archive, const std::string& account = "7",
              const std::string& pageKeys = "") {
  f.files.put("CHK0188.ACV", archive);
  f.console.type("2");
  f.console.typeLines({account, "0188"});
  f.console.type(pageKeys);
  return f.runUntilKeysEnd(Screen::SummaryMenu);
}

void expectBlankListRows(const SessionFixture& f, int first = 5, int last = 21) {
  for (int row = first; row <= last; ++row) {
    EXPECT_EQ(f.trimmedRow(row), "") << "row " << row;
  }
}

void expectPagePrompt(const SessionFixture& f) {
  EXPECT_EQ(f.row(24), rowWith({{10, PagePrompt}}));
  expectColours(f, 24, 10, 72, WhiteOnRed);
  expectColours(f, 24, 73, 80, GreyOnBlack);
  EXPECT_EQ(f.console.row(), 24);
  EXPECT_EQ(f.console.column(), 78);
}

std::string titleFor(const std::string& name) {
  return " Transactions & Amounts for " + name + " from CHK0188.ACV ";
}

TEST(LocateChecks, TheTitleIsCentredHalvesToEven) {
  // The title is 46 characters and the name.
  const std::pair<std::size_t, int> cases[] = {{15, 10}, {17, 8}, {16, 9},
                                               {0, 17},  {31, 2}, {32, 1}};
  for (const auto& [nameLength, column] : cases) {
    SessionFixture f;
    const std::string name(nameLength, 'N');
    f.session.AccountNames[7] = name;
    ASSERT_EQ(locate(f, ""), Screen::LocateChecks);
    const std::string title = titleFor(name);
    EXPECT_EQ(f.row(3), rowWith({{column, title}})) << "name of " << nameLength;
    expectColours(f, 3, column, column + static_cast<int>(title.size()) - 1, BlackOnGreen);
    EXPECT_EQ(f.trimmedRow(4), "");
  }
}

TEST(LocateChecks, ATitleTooLongToCentreStartsAtColumnOneAndFits) {
  const std::string name33(33, 'L');
  const std::string name34(34, 'M');
  const std::pair<std::string, std::string> cases[] = {
      {name33, titleFor(name33)},          // 79 characters, not cut
      {name34, titleFor(name34)},          // 80 characters, not cut
      {name34 + "XYZ", titleFor(name34)},  // the name is cut to 34
      {std::string(200, 'M'), titleFor(name34)},
  };
  for (const auto& [name, title] : cases) {
    SessionFixture f;
    f.session.AccountNames[7] = name;
    ASSERT_EQ(locate(f, archiveLine(101, 7, 5)), Screen::LocateChecks);
    EXPECT_EQ(f.row(3), title + std::string(80 - title.size(), ' ')) << name.size();
    expectColours(f, 3, 1, static_cast<int>(title.size()), BlackOnGreen);
    EXPECT_EQ(f.trimmedRow(4), "");
    EXPECT_EQ(f.row(5), rowWith({{10, "  101"}, {20, "$    5.00"}}));
  }
}

TEST(LocateChecks, TheTitleNamesTheRoundedAccount) {
  SessionFixture f;
  f.session.AccountNames[2] = "Rent";
  ASSERT_EQ(locate(f, archiveLine(101, 2, 5), "1.5"), Screen::LocateChecks);
  // 1.5 selects the name of 2 but no record carries 1.5.
  EXPECT_EQ(f.row(3), rowWith({{15, titleFor("Rent")}}));
  expectBlankListRows(f);
}

TEST(LocateChecks, NoRecordOfTheAccountShowsTheTitleAndThePrompt) {
  SessionFixture f;
  ASSERT_EQ(locate(f, archiveLine(101, 8, 5) + archiveLine(102, 6, 5)), Screen::LocateChecks);
  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  EXPECT_EQ(f.row(3), rowWith({{17, titleFor("")}}));
  expectBlankListRows(f, 4, 23);
  expectPagePrompt(f);
}

TEST(LocateChecks, OneRecordStandsAtTheLeftOfRowFive) {
  SessionFixture f;
  ASSERT_EQ(locate(f, archiveLine(123, 7, 12.5f)), Screen::LocateChecks);
  EXPECT_EQ(f.row(5), rowWith({{10, "  123"}, {20, "$   12.50"}}));
  expectColours(f, 5, 10, 14, LightCyanOnBlack);
  expectColours(f, 5, 20, 28, LightRedOnBlack);
  expectColours(f, 5, 29, 80, GreyOnBlack);
  expectBlankListRows(f, 6, 23);
  expectPagePrompt(f);
}

TEST(LocateChecks, DocumentsInFileOrderTwoARow) {
  SessionFixture f;
  ASSERT_EQ(
      locate(f, archiveLine(101, 7, 20) + archiveLine(102, 9, 1) + archiveLine(31589, 7, 35.75f) +
                    archiveLine(123199, 7, -4.5f) + archiveLine(150004, 7, 100000)),
      Screen::LocateChecks);
  EXPECT_EQ(f.row(5),
            rowWith({{10, "  101"}, {20, "$   20.00"}, {50, "31589"}, {60, "$   35.75"}}));
  // A six-digit number does not fit "#####" and grows to the right.
  EXPECT_EQ(f.row(6),
            rowWith({{10, "%123199"}, {20, "$   -4.50"}, {50, "%150004"}, {60, "$%100000.00"}}));
  expectColours(f, 6, 10, 16, LightCyanOnBlack);
  expectColours(f, 6, 50, 56, LightCyanOnBlack);
  expectColours(f, 6, 60, 70, LightRedOnBlack);
  expectBlankListRows(f, 7, 23);
}

TEST(LocateChecks, ADocumentNumberedZeroIsListedLikeAnyOther) {
  SessionFixture f;
  ASSERT_EQ(locate(f, archiveLine(101, 7, 1) + archiveLine(0, 7, 2) + archiveLine(103, 7, 3)),
            Screen::LocateChecks);
  EXPECT_EQ(f.row(5),
            rowWith({{10, "  101"}, {20, "$    1.00"}, {50, "    0"}, {60, "$    2.00"}}));
  EXPECT_EQ(f.row(6), rowWith({{10, "  103"}, {20, "$    3.00"}}));
}

TEST(LocateChecks, ThirtyTwoRecordsFillOnePage) {
  SessionFixture f;
  ASSERT_EQ(locate(f, numberedArchive(32)), Screen::LocateChecks);
  for (int row = 5; row <= 20; ++row) {
    EXPECT_EQ(f.row(row), pairRow(2 * (row - 5) + 1)) << "row " << row;
  }
  expectBlankListRows(f, 21, 23);
  expectPagePrompt(f);
}

TEST(LocateChecks, AfterAFullPageOnlyTheFinalPromptIsLeft) {
  SessionFixture f;
  ASSERT_EQ(locate(f, numberedArchive(32), "7", " "), Screen::LocateChecks);
  EXPECT_EQ(f.console.keysRead(), 9u);
  EXPECT_EQ(f.row(3), rowWith({{17, titleFor("")}}));
  expectBlankListRows(f, 5, 23);
  expectColours(f, 5, 1, 80, GreyOnBlack);
  expectPagePrompt(f);
  SessionFixture next;
  EXPECT_EQ(locate(next, numberedArchive(32), "7", "  "), Screen::SummaryMenu);
}

TEST(LocateChecks, ThirtyThreeRecordsGiveASecondPageOfOne) {
  SessionFixture f;
  ASSERT_EQ(locate(f, numberedArchive(33), "7", " "), Screen::LocateChecks);
  EXPECT_EQ(f.row(5), rowWith({{10, "   33"}, {20, "$   33.00"}}));
  expectBlankListRows(f, 6, 23);
  expectPagePrompt(f);
}

TEST(LocateChecks, ThreeFullPagesAndTheRest) {
  SessionFixture f;
  ASSERT_EQ(locate(f, numberedArchive(100), "7", "ab"), Screen::LocateChecks);
  // Page 3 holds 65 to 96.
  EXPECT_EQ(f.row(5), pairRow(65));
  EXPECT_EQ(f.row(20), pairRow(95));
  expectPagePrompt(f);
}

TEST(LocateChecks, AtMostTwoHundredDocumentsAreListed) {
  SessionFixture f;
  // Six full pages of 32, then 8 documents on the seventh.
  ASSERT_EQ(locate(f, numberedArchive(230), "7", "123456"), Screen::LocateChecks);
  EXPECT_EQ(f.row(5), pairRow(193));
  EXPECT_EQ(f.row(8), pairRow(199));
  expectBlankListRows(f, 9, 23);
  expectPagePrompt(f);
  SessionFixture next;
  EXPECT_EQ(locate(next, numberedArchive(230), "7", "1234567"), Screen::SummaryMenu);
}

TEST(LocateChecks, ZeroAtAPagePromptLeavesForTheMainMenu) {
  for (const char* keys : {"0", " 0"}) {
    SessionFixture f;
    EXPECT_EQ(locate(f, numberedArchive(40), "7", keys), Screen::MainMenu) << keys;
    EXPECT_FALSE(f.session.summary.archiveOpenFlag) << keys;
    EXPECT_EQ(f.console.textAt(4, 28, 23), "   TALLYMATE MAIN MENU ") << keys;
  }
}

TEST(LocateChecks, ZeroAtTheFinalPromptLeavesForTheMainMenu) {
  SessionFixture f;
  EXPECT_EQ(locate(f, archiveLine(101, 7, 1), "7", "0"), Screen::MainMenu);
  EXPECT_FALSE(f.session.summary.archiveOpenFlag);
}

TEST(LocateChecks, AnyOtherKeyAtTheFinalPromptShowsTheMenuAgain) {
  SessionFixture f;
  EXPECT_EQ(locate(f, archiveLine(101, 7, 1), "7", "x"), Screen::SummaryMenu);
  EXPECT_TRUE(f.session.summary.archiveOpenFlag);
  EXPECT_EQ(f.session.summary.nextFoundSlot, 1);
}

}  // namespace
}  // namespace tally::test
