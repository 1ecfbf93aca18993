// The writing rules and the shared screen operations, on the virtual console.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/virtual_console.h"
#include "support/screen_asserts.h"
#include "ui/screen_ops.h"

namespace tally {
namespace {

using test::trimmedRow;

TEST(WritingRules, FitRuleMovesAnItemThatDoesNotFitToTheNextRow) {
  VirtualConsole console;
  console.place(6, 61);
  console.write("abc");
  console.place(6, 61);
  console.setColor(15, 4);
  console.write(Blanks45);
  EXPECT_EQ(trimmedRow(console.grid(), 6), std::string(60, ' ') + "abc");
  EXPECT_EQ(console.cellAt(7, 45).bg, 4);
  EXPECT_EQ(console.cellAt(7, 46).bg, 0);
  EXPECT_EQ(console.row(), 7);
  EXPECT_EQ(console.column(), 46);
}

TEST(WritingRules, AnItemInColumnOneIsNeverMoved) {
  VirtualConsole console;
  console.place(3, 1);
  console.write(std::string(85, 'x'));
  EXPECT_EQ(console.rowText(3), std::string(80, 'x'));
  EXPECT_EQ(trimmedRow(console.grid(), 4), "xxxxx");
}

TEST(WritingRules, LineEndingInColumn80TakesOneRow) {
  VirtualConsole console;
  console.place(5, 71);
  console.writeLine("0123456789");
  EXPECT_EQ(console.row(), 6);
  EXPECT_EQ(console.column(), 1);
  console.place(25, 71);
  console.write("0123456789");
  EXPECT_EQ(console.rowText(25).substr(70), "0123456789") << "no scroll yet";
}

TEST(WritingRules, TabMovesWithinTheRowOrToTheNextRow) {
  VirtualConsole console;
  console.place(4, 5);
  console.setColor(15, 1);
  console.tab(10);
  EXPECT_EQ(console.column(), 10);
  EXPECT_EQ(console.cellAt(4, 5).bg, 1) << "the tab writes blanks in the current colours";
  console.place(4, 20);
  console.tab(10);
  EXPECT_EQ(console.row(), 5);
  EXPECT_EQ(console.column(), 10);
}

TEST(WritingRules, EndingALineOnTheLastRowScrolls) {
  VirtualConsole console;
  console.place(1, 1);
  console.write("top");
  console.place(25, 1);
  console.writeLine("bottom");
  EXPECT_EQ(trimmedRow(console.grid(), 24), "bottom");
  EXPECT_EQ(trimmedRow(console.grid(), 1), "");
}

TEST(WritingRules, AForegroundOf16OrMoreBlinks) {
  VirtualConsole console;
  console.setColor(20, 7);
  console.write("x");
  EXPECT_EQ(console.cellAt(1, 1), (Cell{'x', 4, 7, true}));
}

TEST(Keys, WaitForKeyUpperCasesLettersOnly) {
  VirtualConsole console;
  console.type("e1");
  console.press(keys::extended(keys::F1));
  EXPECT_EQ(waitForKey(console), "E");
  EXPECT_EQ(waitForKey(console), "1");
  EXPECT_EQ(waitForKey(console), keys::extended(keys::F1));
}

TEST(Prompt, NumberFieldRefusesTextAndAsksBelow) {
  VirtualConsole console;
  console.place(9, 35);
  console.typeLines({"1,250.00", "1250"});
  EXPECT_EQ(promptNumber(console), 1250.0f);
  EXPECT_EQ(trimmedRow(console.grid(), 9), std::string(34, ' ') + "? 1,250.00");
  EXPECT_EQ(trimmedRow(console.grid(), 10), "Redo from start");
  EXPECT_EQ(trimmedRow(console.grid(), 11), "? 1250");
  EXPECT_EQ(console.row(), 12);
  EXPECT_EQ(console.column(), 1);
}

TEST(Prompt, EmptyNumberIsZero) {
  VirtualConsole console;
  console.typeLine("");
  EXPECT_EQ(promptNumber(console, "Amount: "), 0.0f);
  EXPECT_EQ(trimmedRow(console.grid(), 1), "Amount: ?");
}

TEST(Prompt, WholeNumberOverflow) {
  VirtualConsole console;
  console.typeLines({"40000", "2.5"});
  EXPECT_EQ(promptWholeNumber(console), 2.0f);
  EXPECT_EQ(trimmedRow(console.grid(), 2), "Overflow");
  EXPECT_EQ(trimmedRow(console.grid(), 3), "Redo from start");
  EXPECT_EQ(trimmedRow(console.grid(), 4), "? 2.5");
}

TEST(Prompt, TextFieldRefusesACommaAfterTheText) {
  VirtualConsole console;
  console.typeLines({"  12, 13", "\"a, b\""});
  EXPECT_EQ(promptText(console), "a, b");
  EXPECT_EQ(trimmedRow(console.grid(), 2), "Redo from start");
}

TEST(LineInput, BackspaceEditsAndTheLineIsKeptWhole) {
  VirtualConsole console;
  console.place(14, 22);
  console.type("Acme, Inx");
  console.press(std::string(1, keys::Backspace));
  console.press(keys::extended(keys::Left));
  console.typeLine("c.");
  EXPECT_EQ(lineInput(console), "Acme, Inc.");
  EXPECT_EQ(trimmedRow(console.grid(), 14), std::string(21, ' ') + "Acme, Inc.");
  EXPECT_TRUE(console.cursorShown());
}

TEST(LineInput, AtMost80CharactersAreTaken) {
  VirtualConsole console;
  console.place(20, 1);
  console.typeLine(std::string(100, 'a'));
  EXPECT_EQ(lineInput(console), std::string(80, 'a'));
  EXPECT_EQ(console.beeps(), 20);
}

TEST(TimedMessage, ShowsPausesAndErases) {
  VirtualConsole console;
  timedMessage(console, 22, 10, " That Check Number Already Exists ", 1);
  EXPECT_EQ(console.beeps(), 1);
  EXPECT_EQ(console.elapsedSeconds(), 1.0);
  EXPECT_EQ(trimmedRow(console.grid(), 22), "");
  EXPECT_EQ(console.cellAt(22, 10).bg, 0);
}

TEST(DrawBox, EachLineAtTheColumnInTheBoxColours) {
  VirtualConsole console;
  const std::string_view box[] = {"\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"};
  console.place(20, 1);
  drawBox(console, 3, 5, box, palette::Hint);
  EXPECT_EQ(trimmedRow(console.grid(), 3), "    \xC9\xCD\xCD\xBB");
  EXPECT_EQ(trimmedRow(console.grid(), 4), "    \xBA  \xBA");
  EXPECT_EQ(trimmedRow(console.grid(), 5), "    \xC8\xCD\xCD\xBC");
  test::expectColours(console.grid(), 3, 1, 4, test::GreyOnBlack);
  test::expectColours(console.grid(), 3, 5, 8, test::LightCyanOnBlue);
  test::expectColours(console.grid(), 3, 9, 80, test::GreyOnBlack);
  // The tab to the next line writes its blanks in the box colours.
  test::expectColours(console.grid(), 5, 1, 8, test::LightCyanOnBlue);
  test::expectColours(console.grid(), 5, 9, 80, test::GreyOnBlack);
  EXPECT_EQ(console.row(), 6);
  EXPECT_EQ(console.column(), 1);
  EXPECT_EQ(console.foreground(), 7);
  EXPECT_EQ(console.background(), 0);
}

TEST(PauseSnapshots, KeptOnlyWhileRecording) {
  VirtualConsole console;
  timedPause(console, 1);
  EXPECT_TRUE(console.pauseSnapshots().empty());
  console.recordPauses(true);
  timedMessage(console, 22, 10, " That Check Number Already Exists ", 2);
  console.recordPauses(false);
  timedPause(console, 3);
  ASSERT_EQ(console.pauseSnapshots().size(), 1u);
  const PauseSnapshot& snapshot = console.pauseSnapshots()[0];
  EXPECT_EQ(snapshot.seconds, 2);
  EXPECT_EQ(snapshot.beeps, 1);
  EXPECT_EQ(test::textAt(snapshot.screen, 22, 10, 34), " That Check Number Already Exists ");
  EXPECT_EQ(snapshot.screen.at(22, 10), (Cell{' ', 15, 4}));
  // The message is erased after the pause; the snapshot keeps it.
  EXPECT_EQ(trimmedRow(console.grid(), 22), "");
  EXPECT_EQ(console.elapsedSeconds(), 6);
  console.clearPauseSnapshots();
  EXPECT_TRUE(console.pauseSnapshots().empty());
}

TEST(PauseSnapshots, ALongSessionKeepsOnlyTheLastOnes) {
  VirtualConsole console;
  console.recordPauses(true);
  const int pauses = 10000;
  for (int n = 1; n <= pauses; ++n) {
    console.place(1, 1);
    console.write(std::to_string(n));
    console.pause(n);
  }
  const auto& snapshots = console.pauseSnapshots();
  ASSERT_EQ(snapshots.size(), VirtualConsole::MaxPauseSnapshots);
  const int first = pauses - static_cast<int>(VirtualConsole::MaxPauseSnapshots) + 1;
  EXPECT_EQ(snapshots.front().seconds, first);
  EXPECT_EQ(trimmedRow(snapshots.front().screen, 1), std::to_string(first));
  EXPECT_EQ(snapshots.back().seconds, pauses);
  EXPECT_EQ(trimmedRow(snapshots.back().screen, 1), std::to_string(pauses));
}

TEST(ShowText, LinesTabsAndEndOfFile) {
  VirtualConsole console;
  showText(console, "one\r\ntwo\tx\nthree\x1ahidden");
  EXPECT_EQ(trimmedRow(console.grid(), 1), "one");
  EXPECT_EQ(trimmedRow(console.grid(), 2), "two     x");
  EXPECT_EQ(trimmedRow(console.grid(), 3), "three");
  EXPECT_EQ(trimmedRow(console.grid(), 4), "");
}

}  // namespace
}  // namespace tally

namespace tally {
namespace {

using test::trimmedRow;

TEST(ShowText, Utf8TextIsShownInCodePage437AndOtherBytesAsTheyAre) {
  VirtualConsole console;
  showText(console, "\xE2\x95\x94\xE2\x95\x90 caf\xC3\xA9\r\n");
  showText(console, "\xC9\xCD");
  EXPECT_EQ(console.textAt(1, 1, 7), "\xC9\xCD caf\x82");
  EXPECT_EQ(console.textAt(2, 1, 2), "\xC9\xCD");
}

}  // namespace
}  // namespace tally
