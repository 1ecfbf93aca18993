// The records of a statement's rows, keyed.
#include "statement/row_record.h"

#include "statement/row_keys.h"

namespace tally::statement {

std::vector<RowRecord> recordsOf(std::span<const StatementRow> rows) {
  std::vector<std::string> keys = rowKeys(rows);
  std::vector<RowRecord> records(rows.size());
  for (std::size_t at = 0; at < rows.size(); ++at) {
    records[at].row = &rows[at];
    records[at].key = std::move(keys[at]);
  }
  return records;
}

}  // namespace tally::statement
