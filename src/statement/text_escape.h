// Text from a bank's file made harmless where it goes: a field of statement.seen that no tab or
// line end inside it can split, and a line for a terminal that no control character can
// steer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tally::statement {

// A backslash, a tab, a line feed and a carriage return become \\, \t, \n and \r, every other
// control byte (below 32, and 127) \xHH; all other bytes stay as they are.
std::string escapeField(std::string_view text);
// The text escapeField was given; nothing for an escape it never writes.
std::optional<std::string> unescapeField(std::string_view field);

// UTF-8 text with every control character shown instead of obeyed: C0 controls and DEL as
// \xHH, the C1 controls (U+0080 to U+009F) as \u00HH. A backslash stays as it is.
std::string escapeControls(std::string_view text);

}  // namespace tally::statement
