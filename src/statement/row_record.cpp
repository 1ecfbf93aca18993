// The records of a statement's rows, keyed.
#include "statement/row_record.h"

namespace tally::statement {

std::vector<RowRecord> recordsOf(std::span<const StatementRow> rows) {
  const std::vector<RowKey> keys = keysOfRows(rows);
  std::vector<RowRecord> records(rows.size());
  for (std::size_t at = 0; at < rows.size(); ++at) {
    records[at].row = &rows[at];
    records[at].key = keys[at];
  }
  return records;
}

}  // namespace tally::statement
