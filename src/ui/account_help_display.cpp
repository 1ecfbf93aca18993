#include "ui/account_help_display.h"

#include "files/data_file_names.h"
#include "ui/screen_ops.h"

namespace tally {

void showAccountHelpDisplay(FileLayer& files, Console& console) {
  console.setColor(palette::Normal);
  console.clear();
  if (const auto text = files.read(std::string(AccountHelpFileName))) {
    showText(console, *text);
  } else {
    console.writeLine("File not found - accthelp.mnu");
  }
  console.place(AccountCodeRow, AccountCodeColumn);
}

}  // namespace tally
