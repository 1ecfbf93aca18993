// The keys that name statement rows from one download to the next.
#include "statement/row_keys.h"

#include <string_view>
#include <unordered_map>

#include "core/calendar.h"

namespace tally::statement {

std::vector<std::string> rowKeys(std::span<const StatementRow> rows) {
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  // The made key without its place, and how many rows have had it so far.
  std::unordered_map<std::string, int> places;
  // A bank id names a row only where the file gives it to no other row.
  std::unordered_map<std::string_view, int> idUses;
  for (const StatementRow& row : rows) {
    ++idUses[row.bankId];
  }
  // The rows come day by day: the text of a date is made once for its rows.
  std::chrono::year_month_day lastDate{};
  std::string lastDateText;
  for (const StatementRow& row : rows) {
    if (!row.bankId.empty() && idUses[row.bankId] == 1) {
      keys.push_back("id:" + row.bankId);
      continue;
    }
    std::string key = "made:";
    if (row.date != lastDate || lastDateText.empty()) {
      lastDate = row.date;
      lastDateText = isoText(row.date);
    }
    key += lastDateText;
    key += '|';
    key += std::to_string(row.cents);
    key += '|';
    key += std::to_string(row.checkNumber);
    key += '|';
    key += row.text;
    key += '|';
    const int place = ++places[key];
    key += std::to_string(place);
    keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace tally::statement
