// The lines of a data file as every reader of the program sees them.
#pragma once

#include <string_view>
#include <vector>

namespace tally {

inline constexpr char EndOfFileMark = 26;  // Ctrl-Z

// The contents up to the first Ctrl-Z, which ends a file as its physical end does.
std::string_view beforeEndOfFile(std::string_view contents);

// The lines of the contents before the end of the file, without their line ends. A line ends
// at CR LF, a lone LF or a lone CR (files edited on other systems); a last line without a
// line end is a line too, and an empty text has no lines.
std::vector<std::string_view> splitLines(std::string_view contents);

}  // namespace tally
