// Small rules every statement reader shares: blanks, letter case, the check number of a row
// and the kind of a row its file tells nothing more of.
#pragma once

#include <string>
#include <string_view>

#include "statement/formats/rows.h"

namespace tally::statement {

inline constexpr int LowestCheckNumber = 1;
inline constexpr int HighestCheckNumber = 9999;

std::string_view trimmedText(std::string_view text);
std::string upperText(std::string_view text);
// Whether the text is `upper` (in upper case) written in any letter case.
bool equalsIgnoringCase(std::string_view text, std::string_view upper);

// `more` after `text` with " / " between, either left out when empty.
void appendText(std::string& text, std::string_view more);

// A check number from the file: a debit with a number from 1 to 9999 gets it as its
// checkNumber; any other number (0, 10000 or more, not a number, or one given with money in)
// is no check number, and note says so. An empty text gives neither.
void takeCheckNumber(StatementRow& row, std::string_view number);

// Check when the row has a check number, else other debit or other credit by its sign.
RowKind plainKind(const StatementRow& row);

// How many times `mark` occurs in `text`, where `before` is given only right after it (the "<"
// of a start tag): a cheap count, ahead of the reading, of the rows a file holds, so that room
// for them is made once. A mark should start with a byte that is rare in the file, for each
// place of that byte is compared.
std::size_t countOf(std::string_view text, std::string_view mark, char before = 0);

// At most `limit` characters of a text for a message, in double quotes, its control characters
// (line ends too) escaped.
std::string quotedForMessage(std::string_view text, std::size_t limit = 40);

}  // namespace tally::statement
