#include "core/user_text.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

void typeText(Console& console, std::string_view text) {
  constexpr char EndOfFile = 26;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == EndOfFile) {
      break;
    }
    if (ch == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      console.endLine();
    } else if (ch == '\n') {
      console.endLine();
    } else if (ch == '\t') {
      do {
        console.putCharacter(' ');
      } while ((console.column() - 1) % 8 != 0 && console.column() <= ScreenColumns);
    } else if (static_cast<unsigned char>(ch) >= 32) {
      console.putCharacter(static_cast<unsigned char>(ch));
    }
  }
}

}  // namespace

void showText(Console& console, std::string_view text) {
  typeText(console, userTextToCp437(text));
}

}  // namespace tally
