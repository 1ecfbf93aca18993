// Text from the file system (a file name, a line of a file) made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace tally {

// Every control character (C0, DEL, and the C1 range whether as a byte or as UTF-8) and every
// byte that is not part of valid UTF-8 as \xHH, and a backslash as \\, so that nothing in the
// text can move the cursor, clear the screen or change the terminal's state. Valid UTF-8
// letters stay as they are.
std::string printableText(std::string_view text);

}  // namespace tally
