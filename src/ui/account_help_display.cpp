#include "ui/account_help_display.h"

#include "files/data_file_names.h"
#include "ui/screen_ops.h"

namespace tally {

void showAccountHelpDisplay(FileLayer& files, Console& console) {
  console.setColor(palette::Normal);
  console.clear();
  const std::string name(AccountHelpFileName);
  const FileRead text = files.read(name);
  if (text.found()) {
    showText(console, text.contents());
  } else if (text.isMissing()) {
    console.writeLine("File not found - " + name);
  } else {
    console.writeLine(name + " cannot be read: " + text.reason());
  }
  console.place(AccountCodeRow, AccountCodeColumn);
}

}  // namespace tally
