// The layouts of check stock: the built-in stocks written out and read back, and the layout
// files that are refused, each with its line.
#include "checks/check_stock_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace tally {
namespace {

TEST(CheckStockLayout, EveryBuiltInStockReadsBackFromItsLayoutFile) {
  ASSERT_EQ(builtInStockNames().size(), 5u);
  for (const std::string_view name : builtInStockNames()) {
    SCOPED_TRACE(name);
    const std::optional<CheckStockLayout> layout = builtInLayout(name);
    ASSERT_TRUE(layout);
    const LayoutReading read = readLayoutText(layoutFileText(name, *layout));
    ASSERT_TRUE(read.layout) << read.problem.line << ": " << read.problem.reason;
    EXPECT_EQ(*read.layout, *layout);
  }
}

TEST(CheckStockLayout, TheLetterStockIsWrittenAsTheUserCopiesIt) {
  const std::string text = layoutFileText("letter-3up", *builtInLayout("letter-3up"));
  EXPECT_NE(text.find("\npage 612 792\n"), std::string::npos);
  EXPECT_NE(text.find("\nchecks 252 0 252 504\n"), std::string::npos);
  EXPECT_NE(text.find("\nfield payee 90 102 380 Helvetica 10 left\n"), std::string::npos);
  EXPECT_NE(text.find("\nfield amount 500 102 100 Courier 11 right\n"), std::string::npos);
  EXPECT_NE(text.find("\nfield address 72 156 300 Helvetica 9 left 3\n"), std::string::npos);
}

TEST(CheckStockLayout, AMovedFieldIsReadWithItsNewPlace) {
  std::string text = layoutFileText("letter-3up", *builtInLayout("letter-3up"));
  const std::string from = "field payee 90 102";
  text.replace(text.find(from), from.size(), "field payee 96.5 100");
  const LayoutReading read = readLayoutText(text);
  ASSERT_TRUE(read.layout);
  EXPECT_EQ(read.layout->fields[1].x, 96.5f);
  EXPECT_EQ(read.layout->fields[1].y, 100.0f);
}

struct RefusedLayout {
  const char* what;
  std::string lastLine;  // after a page and a checks line
  int line;
  std::string reason;
};

TEST(CheckStockLayout, ALayoutThatCannotBeUsedIsRefusedWithItsLine) {
  const RefusedLayout cases[] = {
      {"memo in the clear band", "field memo 40 210 260 Helvetica 9", 4,
       "the field is in the bottom 45 pt of the check, where the bank reads the MICR line"},
      {"descender in the clear band", "field memo 40 206 260 Helvetica 9", 4,
       "the field is in the bottom 45 pt of the check, where the bank reads the MICR line"},
      {"address block running into the band", "field address 72 190 300 Helvetica 9 left 3", 4,
       "the field is in the bottom 45 pt of the check, where the bank reads the MICR line"},
      {"past the right edge", "field payee 300 102 380 Helvetica 10", 4,
       "the field is not inside the check"},
      {"above the check", "field date 468 5 120 Helvetica 10", 4,
       "the field is not inside the check"},
      {"stub on a check", "stub number 40 100 150 Helvetica 10", 4, "the stub field is on a check"},
      {"unknown field", "field signature 40 100 150 Helvetica 10", 4,
       "unknown field 'signature' (date payee amount words address memo number account)"},
      {"unknown font", "field date 468 67 120 Times 10", 4,
       "unknown font 'Times' (Helvetica, Helvetica-Bold, Courier, Courier-Bold)"},
      {"size too small", "field date 468 67 120 Helvetica 3", 4,
       "SIZE must be from 4 to 72 points"},
      {"lines on a memo", "field memo 40 200 260 Helvetica 9 left 2", 4,
       "'2' is not left or right"},
      {"four address lines", "field address 72 156 300 Helvetica 9 left 4", 4,
       "LINES must be 1, 2 or 3"},
      {"a word too many", "field date 468 67 120 Helvetica 10 left 1 2", 4,
       "field wants NAME X Y WIDTH FONT SIZE [left|right] [LINES]"},
      {"not a number", "field date 468 sixty 120 Helvetica 10", 4,
       "X, Y and WIDTH must be numbers of points, WIDTH above 0"},
      {"unknown line", "signature 40 220", 4,
       "unknown line 'signature' (page, checks, field or stub)"},
      {"a second page", "page 612 792", 4, "a second page line"},
  };
  for (const RefusedLayout& c : cases) {
    SCOPED_TRACE(c.what);
    const LayoutReading read = readLayoutText(
        "# a stock of my own\npage 612 792\nchecks 252 0 252 504\n" + c.lastLine + "\n");
    EXPECT_FALSE(read.layout);
    EXPECT_EQ(read.problem.line, c.line);
    EXPECT_EQ(read.problem.reason, c.reason);
  }
}

TEST(CheckStockLayout, AStockWithoutItsPageOrChecksOrWithACheckOffThePageIsRefused) {
  EXPECT_EQ(readLayoutText("checks 252 0\n").problem.reason, "no page line (page WIDTH HEIGHT)");
  EXPECT_EQ(readLayoutText("page 612 792\n").problem.reason,
            "no checks line (checks HEIGHT TOP [TOP ...])");
  const LayoutReading hugePage = readLayoutText("page 612 100000000\nchecks 252 0\n");
  EXPECT_EQ(hugePage.problem.line, 1);
  EXPECT_EQ(hugePage.problem.reason, "page wants WIDTH HEIGHT in points, each from 3 to 14400");
  const LayoutReading offPage = readLayoutText("page 612 792\n\nchecks 252 0 600\n");
  EXPECT_EQ(offPage.problem.line, 3);
  EXPECT_EQ(offPage.problem.reason, "a check at 600 does not fit on the page");
}

}  // namespace
}  // namespace tally
