#include "statement/seen_memory.h"

#include <map>
#include <set>
#include <tuple>

#include "core/register_model.h"

namespace tally::statement {

namespace {

std::string visiblePart(std::string_view id) {
  std::string visible;
  for (const char c : id) {
    if (c != 'X' && c != 'x' && c != '*' && c != '#' && c != ' ' && c != '-' && c != '.' &&
        static_cast<unsigned char>(c) < 0x80) {
      visible += c;
    }
  }
  return visible;
}

using DayAndCents = std::tuple<int, unsigned, unsigned, std::int64_t>;

DayAndCents dayAndCents(std::chrono::year_month_day date, std::int64_t cents) {
  return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()), cents};
}

// Whether a row of the memory may be this row of the statement under another key: a check
// number the statement gives is not another check's.
bool mayBeTheRow(const SeenRow& earlier, const StatementRow& row) {
  const bool earlierCheck =
      earlier.document > 0 && static_cast<float>(earlier.document) < CheckNumberLimit;
  return row.checkNumber == 0 || !earlierCheck || earlier.document == row.checkNumber;
}

}  // namespace

bool mayBeOneAccount(std::string_view one, std::string_view other) {
  if (one == other || one.empty() || other.empty()) {
    return true;
  }
  const std::string first = visiblePart(one);
  const std::string second = visiblePart(other);
  if (first.empty() || second.empty()) {
    return false;
  }
  return first.size() <= second.size() ? second.ends_with(first) : first.ends_with(second);
}

std::vector<RowRecall> recallRows(std::string_view account, std::span<const StatementRow> rows,
                                  std::span<const std::string> keys,
                                  std::span<const SeenRow> memory) {
  // By key: a row of this account's id first, then one of an id that may be this account's,
  // then any other.
  std::map<std::string_view, const SeenRow*> byKey;
  const auto rank = [&](const SeenRow& row) {
    return row.account == account ? 0 : mayBeOneAccount(row.account, account) ? 1 : 2;
  };
  for (const SeenRow& row : memory) {
    const auto [at, added] = byKey.emplace(row.key, &row);
    if (!added && rank(row) < rank(*at->second)) {
      at->second = &row;
    }
  }
  const std::set<std::string_view> keysHere(keys.begin(), keys.end());
  // The rows of the memory that this statement no longer names, by day and cents: a row of
  // the statement that is new by its key may be one of them under an id the bank changed, or
  // a key of another format.
  std::multimap<DayAndCents, const SeenRow*> unnamed;
  for (const SeenRow& row : memory) {
    if (!keysHere.contains(row.key)) {
      unnamed.emplace(dayAndCents(row.date, row.cents), &row);
    }
  }
  std::vector<RowRecall> recalls(rows.size());
  for (std::size_t at = 0; at < rows.size(); ++at) {
    RowRecall& recall = recalls[at];
    const StatementRow& row = rows[at];
    if (const auto found = byKey.find(keys[at]); found != byKey.end()) {
      recall.earlier = *found->second;
      recall.recall = rank(*found->second) == 2           ? Recall::Uncertain
                      : found->second->cents == row.cents ? Recall::Seen
                                                          : Recall::OtherCents;
      continue;
    }
    const auto [first, last] = unnamed.equal_range(dayAndCents(row.date, row.cents));
    auto claimed = last;
    for (auto candidate = first; candidate != last; ++candidate) {
      if (mayBeTheRow(*candidate->second, row) &&
          (claimed == last || rank(*candidate->second) < rank(*claimed->second))) {
        claimed = candidate;
      }
    }
    if (claimed != last) {
      recall.recall = rank(*claimed->second) == 2 ? Recall::Uncertain : Recall::SeenUnderOtherKey;
      recall.earlier = *claimed->second;
      unnamed.erase(claimed);
    }
  }
  return recalls;
}

}  // namespace tally::statement
