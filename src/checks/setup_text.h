// The words of a line of checks.conf or of a layout file: comments from "#", words apart by
// blanks, numbers as a user writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

// The line up to its "#", if any.
std::string_view withoutComment(std::string_view line);
// The words of a line, blanks and tabs between them.
std::vector<std::string_view> wordsOf(std::string_view line);
// A finite decimal number ("12", "-3.5", "+4"), nothing for anything else.
std::optional<float> numberOf(std::string_view word);
// The shortest text that reads back as `value`: 90, 90.5, -3.
std::string numberWord(float value);

}  // namespace tally
