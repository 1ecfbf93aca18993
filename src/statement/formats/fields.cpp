// The rules the statement readers share.
#include "statement/formats/fields.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/text_escape.h"
#include "statement/formats/charset.h"

namespace tally::statement {
namespace {

using ascii::isBlank;
using ascii::toUpper;

}  // namespace

// Text, check number and row kind helpers that work on what they are given and keep no state
// between calls. Blanks at the ends are cut by trimmedText, which appendText and takeCheckNumber
// apply first, so a blank text counts as empty. Order matters for a row: takeCheckNumber needs its
// cents, and plainKind needs the check number that this may set.
std::string_view trimmedText(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string upperText(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) {
    ch = toUpper(ch);
  }
  return upper;
}

// Only `text` is raised, so `upper` must come in capitals. The size test goes first because
// std::equal reads as many characters of `upper` as `text` has.
bool equalsIgnoringCase(std::string_view text, std::string_view upper) {
  return text.size() == upper.size() &&
         std::equal(text.begin(), text.end(), upper.begin(),
                    [](char ch, char upperCh) { return toUpper(ch) == upperCh; });
}

void appendText(std::string& text, std::string_view more) {
  more = trimmedText(more);
  if (more.empty()) {
    return;
  }
  if (!text.empty()) {
    text += " / ";
  }
  text += more;
}

void takeCheckNumber(StatementRow& row, std::string_view number) {
  number = trimmedText(number);
  if (number.empty()) {
    return;
  }
  int value = 0;
  bool digits = true;
  std::size_t significant = 0;
  for (char ch : number) {
    if (ch < '0' || ch > '9') {
      digits = false;
      break;
    }
    // Leading zeros are not significant: "0001234" counts four digits and gives 1234.
    if (value > 0 || ch != '0') {
      ++significant;
    }
    // Digits after the fifth are counted but not added, so value stays at most 99999 and a long
    // number cannot overflow. Five are already out of range.
    if (significant <= 5) {
      value = value * 10 + (ch - '0');
    }
  }
  const bool inRange =
      digits && significant <= 4 && value >= LowestCheckNumber && value <= HighestCheckNumber;
  // Zero cents do not count as a debit, so such a row gets the note instead.
  if (inRange && row.cents < 0) {
    row.checkNumber = value;
    return;
  }
  if (inRange) {
    row.note = "check number " + quotedForMessage(number) + " given with money in";
  } else {
    row.note = "number " + quotedForMessage(number) + " is no check number (1 to 9999)";
  }
}

RowKind plainKind(const StatementRow& row) {
  if (row.checkNumber != 0) {
    return RowKind::Check;
  }
  return row.cents < 0 ? RowKind::OtherDebit : RowKind::OtherCredit;
}

std::size_t countOf(std::string_view text, std::string_view mark, char before) {
  std::size_t count = 0;
  // Moves on by the mark's size, so the mark must not be empty. For "<Ntry></Ntry><Ntry>", "Ntry"
  // after "<" counts 2, as the middle one follows "/".
  for (std::size_t at = text.find(mark); at != std::string_view::npos;
       at = text.find(mark, at + mark.size())) {
    count += before == 0 || (at > 0 && text[at - 1] == before) ? 1 : 0;
  }
  return count;
}

std::string quotedForMessage(std::string_view text, std::size_t limit) {
  // Escaped here, where the text is cut, so that a line end inside a field (an MT940 field
  // runs on over several lines) keeps the message on one line.
  std::string shown = escapeControls(utf8Cut(text, limit));
  // Measures the text as given, because escapes may have made `shown` longer than the limit
  // without anything being cut.
  if (text.size() > limit) {
    shown += "...";
  }
  return "\"" + shown + "\"";
}

}  // namespace tally::statement
