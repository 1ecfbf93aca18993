// Text for the user on the standard output and the standard error, for the commands and the
// program's own options.
#pragma once

#include <string_view>

namespace tally {

// Writes the text whole and flushes it; false when it could not all be written (a full disk,
// a closed pipe).
[[nodiscard]] bool writeStandardOutput(std::string_view text);

// Writes the text as far as the standard error takes it; nothing is left to do when it fails.
void writeStandardError(std::string_view text);

}  // namespace tally
