// The account help display shared by the entry screens and the check printer: the cleared
// screen, the text of accthelp.mnu from row 1, and the cursor at the code prompt's place.
#pragma once

#include <string_view>

#include "console/console.h"
#include "files/file_layer.h"

namespace tally {

inline constexpr std::string_view AccountCodePrompt = "Enter the Account Code: ";
// Where the caller asks for the code, under the help text.
inline constexpr int AccountCodeRow = 23;
inline constexpr int AccountCodeColumn = 10;

// Leaves the cursor at AccountCodeRow, AccountCodeColumn, where the caller reads the code with
// the prompt.
void showAccountHelpDisplay(FileLayer& files, Console& console);

}  // namespace tally
