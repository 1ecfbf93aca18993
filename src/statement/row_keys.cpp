#include "statement/row_keys.h"

#include <cstdio>
#include <map>
#include <tuple>

namespace tally::statement {

std::string isoDate(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::optional<std::chrono::year_month_day> parseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int part = 0; part < 3; ++part) {
    for (std::size_t at = starts[part]; at < starts[part] + lengths[part]; ++at) {
      if (text[at] < '0' || text[at] > '9') {
        return std::nullopt;
      }
      parts[part] = parts[part] * 10 + (text[at] - '0');
    }
  }
  const std::chrono::year_month_day date{std::chrono::year(parts[0]),
                                         std::chrono::month(static_cast<unsigned>(parts[1])),
                                         std::chrono::day(static_cast<unsigned>(parts[2]))};
  if (!date.ok()) {
    return std::nullopt;
  }
  return date;
}

std::vector<std::string> rowKeys(std::span<const StatementRow> rows) {
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  // The made key without its place, and how many rows have had it so far.
  std::map<std::string, int> places;
  for (const StatementRow& row : rows) {
    if (!row.bankId.empty()) {
      keys.push_back("id:" + row.bankId);
      continue;
    }
    std::string key = "made:" + isoDate(row.date) + "|" + std::to_string(row.cents) + "|" +
                      std::to_string(row.checkNumber) + "|" + row.text + "|";
    const int place = ++places[key];
    keys.push_back(key + std::to_string(place));
  }
  return keys;
}

}  // namespace tally::statement
