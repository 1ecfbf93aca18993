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

// The records of `text` one at a time (RFC 4180: double quotes around a field, "" for a quote
// inside it, line breaks inside quotes kept; CR LF or LF line ends), so that a large file's
// records are never held all at once.
class CsvRecords {
 public:
  CsvRecords(std::string_view fileName, std::string_view text, char separator)
      : fileName_(fileName), text_(text), separator_(separator) {}

  // The next record into `record`, whose room is kept from one record to the next; false past
  // the last. Throws ReadError for a quoted field that is never closed.
  bool next(CsvRecord& record);

 private:
  std::string fileName_;
  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace tally::statement
