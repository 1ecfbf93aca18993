// CSV statements read by their rules file: RFC 4180 records, the columns the rules name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "statement/formats/row_rules.h"
#include "statement/formats/rows.h"

namespace tally::statement {

StatementFile readCsv(std::string_view fileName, std::string_view contents, const RulesFile& rules);

// One record of a CSV text and the line it starts on.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// Every record of `text` (RFC 4180: double quotes around a field, "" for a quote inside it,
// line breaks inside quotes kept; CR LF or LF line ends). Throws ReadError for a quoted
// field that is never closed.
std::vector<CsvRecord> csvRecords(std::string_view fileName, std::string_view text, char separator);

}  // namespace tally::statement
