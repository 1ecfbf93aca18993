#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/grid.h"
#include "console/presenter.h"
#include "support/pty_screen.h"

namespace {

using tally::Cell;
using tally::Grid;
using tally::Presenter;
using tally::test::ScreenReplay;

Grid blankGrid() {
  return Grid{};
}

void writeText(Grid& grid, int row, int column, const std::string& text, int fg, int bg,
               bool blink = false) {
  for (char ch : text) {
    grid.at(row, column++) = Cell{static_cast<unsigned char>(ch), static_cast<std::uint8_t>(fg),
                                  static_cast<std::uint8_t>(bg), blink};
  }
}

// A presenter that has already sent its first frame of a blank screen.
class PresenterAfterFirstFrame : public testing::Test {
 protected:
  void SetUp() override { presenter.render(shown, 1, 1, false); }
  Presenter presenter;
  Grid shown = blankGrid();
};

TEST(Presenter, FirstFrameClearsAndSendsOnlyWhatIsNotBlank) {
  Presenter presenter;
  Grid grid = blankGrid();
  grid.at(25, 80).ch = '#';
  grid.at(3, 5) = Cell{' ', 7, 1, false};
  const std::string expected =
      "\x1b[?25l"      // cursor hidden: the program is not reading a line
      "\x1b[0;37;40m"  // every attribute reset, then grey on black, said explicitly
      "\x1b[2J"        // clear the whole terminal, in grey on black
      "\x1b[3;5H"      // the blank on blue is not blank to the eye
      "\x1b[44m "      // blue background
      "\x1b[25;80H"    // the last cell, no scroll: autowrap is off
      "\x1b[40m#";     // back to black
  EXPECT_EQ(presenter.render(grid, 1, 1, false), expected);
}

TEST_F(PresenterAfterFirstFrame, UnchangedFrameSendsNothing) {
  EXPECT_EQ(presenter.render(shown, 1, 1, false), "");
  EXPECT_EQ(presenter.render(shown, 7, 30, false), "");  // a hidden cursor is not moved
}

TEST_F(PresenterAfterFirstFrame, OneChangedCell) {
  shown.at(5, 10) = Cell{'X', 15, 1, false};
  EXPECT_EQ(presenter.render(shown, 1, 1, false),
            "\x1b[5;10H"   // to row 5, column 10
            "\x1b[97;44m"  // white (bright 7) on blue (ANSI 4)
            "X");
  // The next cell along needs no move, and the colours stand.
  shown.at(5, 11) = Cell{'Y', 15, 1, false};
  EXPECT_EQ(presenter.render(shown, 1, 1, false), "Y");
}

TEST_F(PresenterAfterFirstFrame, ColourRunsChangeOnlyWhatDiffers) {
  writeText(shown, 3, 1, "AB", 14, 4);  // yellow on red
  writeText(shown, 3, 3, "CD", 14, 0);  // yellow on black
  writeText(shown, 3, 5, "EF", 7, 0);   // grey on black
  writeText(shown, 3, 7, "G", 6, 3);    // brown on cyan
  EXPECT_EQ(presenter.render(shown, 1, 1, false),
            "\x1b[3H"         // row 3, column 1
            "\x1b[93;41mAB"   // yellow is bright ANSI 3, red is ANSI 1
            "\x1b[40mCD"      // only the background changes
            "\x1b[37mEF"      // only the foreground changes
            "\x1b[33;46mG");  // brown is ANSI 3, cyan ANSI 6
}

TEST_F(PresenterAfterFirstFrame, BlinkIsSwitchedOnAndOff) {
  writeText(shown, 9, 1, "B", 4, 0, true);
  writeText(shown, 9, 2, "n", 7, 0);
  EXPECT_EQ(presenter.render(shown, 1, 1, false),
            "\x1b[9H"
            "\x1b[31;5mB"     // red (ANSI 1), blinking
            "\x1b[37;25mn");  // grey, blink off
}

TEST_F(PresenterAfterFirstFrame, BoxCharactersGoAsUtf8) {
  shown.at(4, 1).ch = 0xC9;
  shown.at(4, 2).ch = 0xCD;
  EXPECT_EQ(presenter.render(shown, 1, 1, false), "\x1b[4H\xE2\x95\x94\xE2\x95\x90");
}

TEST_F(PresenterAfterFirstFrame, UnchangedStretchInARowIsJumpedOver) {
  shown.at(6, 1).ch = 'a';
  shown.at(6, 70).ch = 'b';
  shown.at(6, 73).ch = 'c';
  EXPECT_EQ(presenter.render(shown, 1, 1, false),
            "\x1b[6Ha"
            "\x1b[70G"  // column 70 of this row, shorter than 68 blanks
            "b  c");    // two unchanged blanks are cheaper to write than to jump
}

TEST_F(PresenterAfterFirstFrame, CursorShownMovedAndLeftAlone) {
  EXPECT_EQ(presenter.render(shown, 10, 5, true),
            "\x1b[10;5H"   // to the program's cursor
            "\x1b[?25h");  // and shown
  EXPECT_EQ(presenter.render(shown, 10, 5, true), "");
  EXPECT_EQ(presenter.render(shown, 10, 20, true), "\x1b[20G");  // same row: column only
  EXPECT_EQ(presenter.render(shown, 10, 19, true), "\b");        // one back
  EXPECT_EQ(presenter.render(shown, 11, 19, true), "\n");        // one down
  EXPECT_EQ(presenter.render(shown, 12, 1, true), "\r\n");       // start of the next row
  EXPECT_EQ(presenter.render(shown, 12, 81, true), "\x1b[80G");  // past the row: column 80
  EXPECT_EQ(presenter.render(shown, 12, 80, false), "\x1b[?25l");
}

TEST_F(PresenterAfterFirstFrame, TypedCharacterEchoSendsOnlyTheCharacter) {
  presenter.render(shown, 20, 10, true);
  shown.at(20, 10).ch = 'a';
  EXPECT_EQ(presenter.render(shown, 20, 11, true), "a");
}

TEST_F(PresenterAfterFirstFrame, AfterTheLastColumnOnlyAbsoluteMovesAreUsed) {
  // A terminal of 80 columns leaves the cursor on column 80, a wider one on column 81.
  shown.at(8, 80).ch = 'z';
  shown.at(8, 75).ch = 'y';
  presenter.render(shown, 1, 1, false);
  shown.at(8, 79).ch = 'w';
  EXPECT_EQ(presenter.render(shown, 1, 1, false), "\x1b[79Gw");
}

TEST_F(PresenterAfterFirstFrame, InvalidateRepaintsEverything) {
  presenter.invalidate();
  const std::string frame = presenter.render(shown, 1, 1, false);
  EXPECT_EQ(frame.rfind("\x1b[?25l\x1b[0;37;40m\x1b[2J", 0), 0u);
  ScreenReplay replay;
  replay.feed(frame);
  EXPECT_EQ(replay.grid(), shown) << "a cleared terminal and the frame sent after it";
}

// ---- Replay: the output, played into a model terminal, must give the wanted grid ----------

void expectReplayShows(const ScreenReplay& replay, const Grid& wanted, const std::string& what) {
  ASSERT_EQ(replay.errors(), std::vector<std::string>{}) << what;
  for (int row = 1; row <= tally::ScreenRows; ++row) {
    for (int column = 1; column <= tally::ScreenColumns; ++column) {
      // Blanks (zero among them) show nothing but their background.
      ASSERT_TRUE(tally::looksSame(replay.grid().at(row, column), wanted.at(row, column)))
          << what << " at row " << row << ", column " << column;
    }
  }
}

Cell randomCell(std::mt19937& random) {
  return Cell{static_cast<unsigned char>(random() % 256), static_cast<std::uint8_t>(random() % 16),
              static_cast<std::uint8_t>(random() % 8), random() % 5 == 0};
}

TEST(PresenterReplay, RandomGridsShowExactly) {
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    Grid wanted;
    for (int row = 1; row <= tally::ScreenRows; ++row) {
      for (int column = 1; column <= tally::ScreenColumns; ++column) {
        wanted.at(row, column) = randomCell(random);
      }
    }
    Presenter presenter;
    ScreenReplay replay;
    replay.feed(presenter.render(wanted, 1, 1, false));
    expectReplayShows(replay, wanted, "round " + std::to_string(round));
    EXPECT_FALSE(replay.cursorVisible());
  }
}

// Frames that differ by a few cells, runs of text and moves of the cursor, as screens do.
TEST(PresenterReplay, ChangingFramesStayExact) {
  std::mt19937 random(5);
  Presenter presenter;
  ScreenReplay replay;
  Grid wanted;
  for (int frame = 0; frame < 400; ++frame) {
    const int edits = static_cast<int>(random() % 6);
    for (int edit = 0; edit < edits; ++edit) {
      const int row = 1 + static_cast<int>(random() % tally::ScreenRows);
      int column = 1 + static_cast<int>(random() % tally::ScreenColumns);
      const Cell pen = randomCell(random);
      for (int length = static_cast<int>(random() % 12); length >= 0 && column <= 80; --length) {
        Cell cell = pen;
        cell.ch = static_cast<unsigned char>(random() % 256);
        wanted.at(row, column++) = cell;
      }
    }
    if (frame % 97 == 50) {
      presenter.invalidate();
    }
    const bool showCursor = random() % 2 == 0;
    const int cursorRow = 1 + static_cast<int>(random() % tally::ScreenRows);
    const int cursorColumn = 1 + static_cast<int>(random() % (tally::ScreenColumns + 1));
    replay.feed(presenter.render(wanted, cursorRow, cursorColumn, showCursor));
    const std::string what = "frame " + std::to_string(frame);
    expectReplayShows(replay, wanted, what);
    ASSERT_EQ(replay.cursorVisible(), showCursor) << what;
    if (showCursor) {
      ASSERT_EQ(replay.cursorRow(), cursorRow) << what;
      ASSERT_EQ(replay.cursorColumn(), std::min(cursorColumn, 80)) << what;
    }
  }
}

}  // namespace
