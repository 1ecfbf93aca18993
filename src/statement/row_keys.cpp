// The keys that name statement rows from one download to the next.
#include "statement/row_keys.h"

#include <map>

#include "core/calendar.h"

namespace tally::statement {

std::vector<std::string> rowKeys(std::span<const StatementRow> rows) {
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  // The made key without its place, and how many rows have had it so far.
  std::map<std::string, int> places;
  // A bank id names a row only where the file gives it to no other row.
  std::map<std::string_view, int> idUses;
  for (const StatementRow& row : rows) {
    ++idUses[row.bankId];
  }
  for (const StatementRow& row : rows) {
    if (!row.bankId.empty() && idUses[row.bankId] == 1) {
      keys.push_back("id:" + row.bankId);
      continue;
    }
    std::string key = "made:" + isoText(row.date) + "|" + std::to_string(row.cents) + "|" +
                      std::to_string(row.checkNumber) + "|" + row.text + "|";
    const int place = ++places[key];
    keys.push_back(key + std::to_string(place));
  }
  return keys;
}

}  // namespace tally::statement
