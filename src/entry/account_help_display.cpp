#include "entry/account_help_display.h"

#include "console/screen_ops.h"
#include "files/file_layer.h"

namespace tally {

void showAccountHelpDisplay(Session& session, Console& console) {
  console.setColor(palette::Normal);
  console.clear();
  if (const auto text = session.files.read(std::string(AccountHelpFile))) {
    showText(console, *text);
  } else {
    console.writeLine("File not found - accthelp.mnu");
  }
  console.place(23, 10);
}

}  // namespace tally
