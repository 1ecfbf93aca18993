// A small program on the terminal console, for the test that runs it inside tmux: a header,
// a double-line box and a few colours, then it names every key typed until "q".
//   console_demo [pid-file]
// "i" switches between reading keys with the cursor shown (at row 20, column 9) and hidden.
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/cp437_literal.h"
#include "console/keys.h"
#include "console/terminal_console.h"
#include "ui/screen_ops.h"

namespace {

std::string keyName(const std::string& key) {
  using namespace tally;
  if (keys::isExtended(key)) {
    switch (static_cast<unsigned char>(key[1])) {
      case keys::F1:
        return "F1";
      case keys::F5:
        return "F5";
      case keys::F12:
        return "F12";
      case keys::Up:
        return "Up";
      case keys::Down:
        return "Down";
      case keys::Left:
        return "Left";
      case keys::Right:
        return "Right";
      case keys::Home:
        return "Home";
      case keys::End:
        return "End";
      case keys::PageUp:
        return "PageUp";
      case keys::PageDown:
        return "PageDown";
      case keys::Insert:
        return "Insert";
      case keys::Delete:
        return "Delete";
      default:
        return "scan " + std::to_string(static_cast<unsigned char>(key[1]));
    }
  }
  const auto ch = static_cast<unsigned char>(key[0]);
  switch (ch) {
    case keys::Enter:
      return "Enter";
    case keys::Escape:
      return "Escape";
    case keys::Backspace:
      return "Backspace";
    case keys::Tab:
      return "Tab";
    default:
      return ch >= 0x20 && ch < 0x7F ? "'" + key + "'" : "byte " + std::to_string(ch);
  }
}

void drawScreen(tally::Console& console) {
  using tally::operator""_cp437;
  tally::screenHeader(console);
  // A box in code page 437: corners, edges, a divider and a tee at the bottom.
  console.place(4, 10);
  console.write("╔════════════════════╗"_cp437);
  console.place(5, 10);
  console.write("║ Main Menu          ║"_cp437);
  console.place(6, 10);
  console.write("╠════════════════════╣"_cp437);
  console.place(7, 10);
  console.write("╚══════════╩═════════╝"_cp437);
  console.place(9, 10);
  console.setColor(14, 4);
  console.write(" Yellow on red ");
  console.setColor(20, 0);
  console.place(9, 30);
  console.write("Blinking");
  console.setColor(7, 0);
  console.place(11, 1);
  console.write("Press keys; q ends.");
  // The last cell of the screen: written without scrolling the screen.
  console.place(25, 80);
  console.write("#");
}

// Echoes keys until q; i shows the cursor at an input line, or hides it again.
void runDemo(tally::TerminalConsole& console) {
  bool showCursor = false;
  for (;;) {
    if (showCursor) {
      console.place(20, 1);
      console.write("Input: ");
      console.place(20, 9);
    }
    const std::string key = console.readKey(showCursor);
    if (key == "q") {
      return;
    }
    if (key == "i") {
      showCursor = !showCursor;
    }
    console.place(13, 1);
    console.write(("Key: " + keyName(key) + std::string(20, ' ')).substr(0, 30));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    std::ofstream(argv[1]) << ::getpid() << '\n';
  }
  tally::TerminalConsole console;
  drawScreen(console);
  try {
    runDemo(console);
  } catch (const tally::ProgramEnd& end) {
    return end.status();
  }
  console.setColor(7, 0);
  console.clear();
  console.shutdown();
  return 0;
}
