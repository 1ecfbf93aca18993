// The console every screen draws on: the writing rules over a 25x80 grid, and the few
// device operations (keys, beep, pauses) that a backend supplies.
#pragma once

#include <string>
#include <string_view>

#include "console/colour.h"
#include "console/grid.h"

namespace tally {

class Console {
 public:
  virtual ~Console() = default;

  // Writing rules. Rows and columns count from 1.
  void place(int row, int column);
  // A foreground of 16 to 31 is the colour BlinkingForeground less, blinking.
  void setColor(int foreground, int background);
  void setColor(Colour colour) {
    setColor(colour.foreground + (colour.blinking ? BlinkingForeground : 0), colour.background);
  }
  // Writes one item at the cursor and leaves the line open; an item longer than the rest of
  // the row moves to column 1 of the next row first (unless the cursor is in column 1).
  void write(std::string_view text);
  // Writes one item and ends the line.
  void writeLine(std::string_view text = {});
  void endLine();
  // Moves to `column` of this row, writing blanks in the current colours, or to the next row
  // when the cursor already stands past it.
  void tab(int column);
  // Fills the screen with blanks in the current background; cursor to row 1, column 1.
  void clear();
  // Writes one character at the cursor and moves it on (wrapping and scrolling as needed),
  // without the fit rule: the echo of typed characters.
  void putCharacter(unsigned char ch);
  // Moves the cursor one cell back (to the end of the previous row from column 1).
  void backspace();

  int row() const { return row_; }
  // 81 right after a character was written in column 80.
  int column() const { return column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  const Grid& grid() const { return grid_; }

  // Devices.
  virtual void beep() = 0;
  // Blocks until a key is typed and returns its text: one character, or a zero character and
  // a scan code. Keys typed earlier come first. Output is brought up to date before waiting.
  // While `showCursor` is set the terminal shows its cursor at the program's cursor.
  virtual std::string readKey(bool showCursor) = 0;
  // Waits `seconds` on the clock; keys typed meanwhile stay for the next read.
  virtual void pause(double seconds) = 0;

 protected:
  Grid grid_;

 private:
  Cell blankCell() const;
  void newRow();

  int row_ = 1;
  int column_ = 1;
  int foreground_ = colours::Grey;
  int background_ = colours::Black;
};

}  // namespace tally
