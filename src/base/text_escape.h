// Text from outside (a bank's file, a setup file) shown on a terminal so that no control
// character in it can steer the terminal.
#pragma once

#include <string>
#include <string_view>

namespace tally {

class BufferedOutput;

// UTF-8 text with every control character shown instead of obeyed: C0 controls and DEL as
// \xHH, the C1 controls (U+0080 to U+009F) as \u00HH. A backslash stays as it is.
std::string escapeControls(std::string_view text);
// The same, added to `out`.
void appendEscaped(std::string& out, std::string_view text);
void appendEscaped(BufferedOutput& out, std::string_view text);

}  // namespace tally
