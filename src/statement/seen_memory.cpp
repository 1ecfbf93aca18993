#include "statement/seen_memory.h"

#include <map>
#include <set>
#include <tuple>

namespace tally::statement {

std::vector<RowRecall> recallRows(std::string_view account, std::span<const StatementRow> rows,
                                  std::span<const std::string> keys,
                                  std::span<const SeenRow> memory) {
  std::map<std::string_view, const SeenRow*> byKey;
  for (const SeenRow& row : memory) {
    if (row.account == account) {
      byKey.emplace(row.key, &row);
    }
  }
  const std::set<std::string_view> keysHere(keys.begin(), keys.end());
  // The rows of the memory that this statement no longer names, by day and cents: a row of
  // the statement that is new by its key may be one of them under an id the bank changed.
  using DayAndCents = std::tuple<int, unsigned, unsigned, std::int64_t>;
  std::multimap<DayAndCents, const SeenRow*> unnamed;
  for (const auto& [key, row] : byKey) {
    if (!keysHere.contains(key)) {
      unnamed.emplace(
          DayAndCents{static_cast<int>(row->date.year()), static_cast<unsigned>(row->date.month()),
                      static_cast<unsigned>(row->date.day()), row->cents},
          row);
    }
  }
  std::vector<RowRecall> recalls(rows.size());
  for (std::size_t at = 0; at < rows.size(); ++at) {
    RowRecall& recall = recalls[at];
    if (const auto found = byKey.find(keys[at]); found != byKey.end()) {
      recall.earlier = *found->second;
      recall.recall = found->second->cents == rows[at].cents ? Recall::Seen : Recall::OtherCents;
      continue;
    }
    const StatementRow& row = rows[at];
    const auto claimed = unnamed.find(
        DayAndCents{static_cast<int>(row.date.year()), static_cast<unsigned>(row.date.month()),
                    static_cast<unsigned>(row.date.day()), row.cents});
    if (claimed != unnamed.end()) {
      recall.recall = Recall::SeenUnderOtherKey;
      recall.earlier = *claimed->second;
      unnamed.erase(claimed);
    }
  }
  return recalls;
}

}  // namespace tally::statement
