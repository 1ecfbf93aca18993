// The rules file of a CSV statement: a small subset of hledger's CSV rules, one directive a
// line (skip, separator, fields, date-format, decimal-mark, newest-first, oldest-first,
// encoding, and `if` blocks), "#" or ";" at the start of a line for a comment.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statement/formats/row_rules.h"

namespace tally::statement {

enum class CsvField { Unused, Date, Description, Amount, AmountIn, AmountOut, Check, Balance, Ref };

struct CsvRules {
  int skip = 0;
  char separator = ',';
  std::vector<CsvField> fields;
  std::string dateFormat = "%Y-%m-%d";
  char decimalMark = '.';
  // Said by newest-first or oldest-first; else the order is found from the rows.
  std::optional<bool> newestFirst;
  // Empty: the text is UTF-8 when its bytes are, else Windows-1252.
  std::string encoding;
  RowRules rowRules;
  // hledger's directives that change nothing here, named once each.
  std::vector<std::string> notices;
};

// Throws ReadError naming the rules file and the line of a directive that is wrong or
// unknown (line 0 for what the whole file lacks: a fields line, a date, an amount).
CsvRules parseCsvRules(const RulesFile& rules);

// A date in the rules' date format: %Y %y %m %d %b %-m %-d and literal characters; a time
// after the date (after a blank or a "T") is dropped. Nothing when the text does not match or
// is no real date.
std::optional<std::chrono::year_month_day> csvDate(std::string_view text, std::string_view format);

}  // namespace tally::statement
