// The words of a line of checks.conf or of a layout file: comments from "#", words apart by
// blanks, numbers as a user writes them.
#pragma once

#include <cstddef>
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
// A word of the file as a message quotes it: 'colour'; a long one is cut after its first
// QuotedWordBytes bytes and marked so ('xxx...'), so a huge line makes no huge message.
inline constexpr std::size_t QuotedWordBytes = 40;
std::string quoted(std::string_view word);

}  // namespace tally
