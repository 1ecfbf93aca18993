// The screen operations every screen shares: header and title, keys, Y/N questions, the
// prompt convention for typed answers, line input, timed pauses and timed messages.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "core/amounts.h"
#include "ui/palette.h"

namespace tally {

inline constexpr std::string_view Blanks45 = "                                             ";
inline constexpr std::string_view Blanks20 = "                    ";
inline constexpr char DoubleQuote = '"';
// The longest line a user can type at any prompt.
inline constexpr std::size_t MaxTypedLine = 80;

// Clears the screen and writes the program banner on row 2; the cursor is left at row 3.
void screenHeader(Console& console);
// The screen title at row 3 and `column` in the title colour, then the line is ended.
void screenTitle(Console& console, int column, std::string_view title);
// Writes `text` at a place in a colour and leaves the line open in the normal colour.
void writeAt(Console& console, int row, int column, std::string_view text,
             Colour colour = palette::Normal);
// Writes `blanks` over a field at the place, in the normal colour.
void blankAt(Console& console, int row, int column, std::string_view blanks = Blanks45);
// Blanks from the place to the end of its row, in the normal colour, as a typed answer is
// erased before its value is shown in its format.
void blankToRowEnd(Console& console, int row, int column);
// Draws the lines of a box in a colour, the first at the place and each next one at
// `column` of the row below (by tab); the last line is ended. Leaves the normal colour.
void drawBox(Console& console, int row, int column, std::span<const std::string_view> lines,
             Colour colour);
// The screen of a menu: the cleared screen, the box from row 3 at `boxColumn`, and
// " Press Choice " in blinking red on grey at its place. Leaves the normal colour.
void drawMenuScreen(Console& console, int boxColumn, std::span<const std::string_view> box,
                    Colour boxColour, int promptRow, int promptColumn);

// Waits for a key and returns its text with a to z upper-cased.
std::string waitForKey(Console& console);
inline bool isYes(std::string_view key) {
  return key == "Y";
}

// Reads a typed line at the cursor, shown as typed, ended by Enter; Backspace edits. The
// cursor then moves to column 1 of the next row.
std::string readTypedLine(Console& console);
// Line input: the prompt text (no "? "), then a whole line.
std::string lineInput(Console& console, std::string_view prompt = {});
// The prompt convention: the prompt text and "? ", then a line taken as one field; a refused
// answer writes "Redo from start" (after "Overflow" where it applies) and asks again below.
float promptNumber(Console& console, std::string_view prompt = {});
float promptWholeNumber(Console& console, std::string_view prompt = {});
std::string promptText(Console& console, std::string_view prompt = {});
// A number field where 0 is no answer either: it is refused with "Redo from start".
float promptNonZeroNumber(Console& console, std::string_view prompt = {});

// A number field for an amount booked against several totals at once: an answer that would
// carry any of them beyond the largest single (to an infinity) is refused with "Overflow" and
// "Redo from start", as an answer beyond the largest single itself is. Rounding to cents
// cannot move an amount across that edge (a single that large is a whole number), so the
// answer is tested as typed.
float promptAmount(Console& console, std::span<const BookedTotal> totals,
                   std::string_view prompt = {});

void timedPause(Console& console, double seconds);
// Beep; the message at its place in its colour with the line ended; the normal colour; a
// pause; then 45 blanks at the same place.
void timedMessage(Console& console, int row, int column, std::string_view message, double seconds,
                  Colour colour = palette::Alert);

// Shows a text file from the cursor the way a command shell types it: line ends start new
// rows, tabs go to the next multiple of 8, Ctrl-Z ends the text. UTF-8 text is shown through
// its code page 437 equivalents.
void showText(Console& console, std::string_view text);

}  // namespace tally
