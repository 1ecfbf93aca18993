// The key that names a statement row from one download of the statement to the next: the
// bank's own id, or, where the bank gives none, one made of what the row says and its place
// among the identical rows of its day.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "statement/formats/rows.h"

namespace tally::statement {

// A row's key, kept as the little the row does not say itself; keyText makes its text.
struct RowKey {
  // 0 where the bank's id names the row; else the row's place (1 on) among the rows of its day
  // that say all the same.
  std::uint32_t place = 0;
  friend bool operator==(RowKey, RowKey) = default;
};

// The key of each row of one statement. A bank id names a row only where the file gives it to
// no other row. A download is taken to cover whole days, so the same rows get the same places
// again, and two identical rows of one day stay two.
std::vector<RowKey> keysOfRows(std::span<const StatementRow> rows);

// "id:" and the bank's id; or "made:" and the date, the cents, the check number, the text and
// the row's place, joined by "|".
std::string keyText(const StatementRow& row, RowKey key);

// Writes the texts of many keys into one buffer: the rows of a statement come day by day, so
// the text of a date is made once for its rows.
class KeyTextWriter {
 public:
  // The key's text, good until the next call.
  std::string_view text(const StatementRow& row, RowKey key);

 private:
  std::string text_;
  std::chrono::year_month_day lastDate_{};
  std::string lastDateText_;
};

// The texts of the rows' keys.
std::vector<std::string> rowKeys(std::span<const StatementRow> rows);

}  // namespace tally::statement
