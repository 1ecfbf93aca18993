#include "ui/page_wait.h"

#include <string>

#include "ui/screen_ops.h"

namespace tally {

void writePagePrompt(Console& console, Colour colour) {
  console.place(PagePromptRow, 10);
  console.setColor(colour);
  console.write(" Press ");
  console.write(std::string{DoubleQuote, '0', DoubleQuote});
  console.write(" to RETURN to Main ");
  console.write("Menu or any other key to CONTINUE ");
  console.setColor(palette::Normal);
}

bool pageWait(Console& console) {
  console.place(PagePromptRow, 78);
  return waitForKey(console) != "0";
}

}  // namespace tally
