// A strict model of the terminal behind a pseudo-terminal, for tests: it replays the few
// sequences the terminal console sends into a Grid, and records everything it does not know
// or that a real terminal would do differently (a write past column 80, a scroll, a colour
// taken from the terminal's defaults) as an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/grid.h"

namespace tally::test {

// The screen colour (0 black, 1 blue, ... 7 light grey) of an ANSI colour number 0 to 7.
int screenColour(int ansiColour);

class ScreenReplay {
 public:
  // The cell a fresh, cleared or unknown part of the screen holds: nothing the console draws.
  static constexpr Cell Unknown{0, 255, 255, false};

  ScreenReplay();
  void feed(std::string_view bytes);

  const Grid& grid() const { return grid_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autowrap() const { return autowrap_; }
  bool alternateScreen() const { return alternateScreen_; }
  int bells() const { return bells_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void control(unsigned char byte);
  void sequence(std::string_view parameters, char final);
  void selectGraphicRendition(std::string_view parameters);
  void put(unsigned char ch);
  void error(std::string text);

  Grid grid_;
  int row_ = 1;
  // 0: past the last column, where terminals differ (only absolute column moves are safe).
  int column_ = 1;
  Cell pen_ = Unknown;
  bool cursorVisible_ = true;
  bool autowrap_ = true;
  bool alternateScreen_ = false;
  int bells_ = 0;
  std::vector<std::string> errors_;

  std::string pending_;  // an escape sequence or a UTF-8 character not yet complete
};

}  // namespace tally::test
