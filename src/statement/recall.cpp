// The recall of a statement's rows from the applied rows, by key and by day and cents.
#include "statement/recall.h"

#include <map>
#include <tuple>
#include <unordered_set>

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

// Whether an applied row may be this row of the statement under another key: a check
// number the statement gives is not another check's.
bool mayBeTheRow(const AppliedRow& earlier, const StatementRow& row) {
  const bool earlierCheck =
      earlier.document > 0 && static_cast<float>(earlier.document) < CheckNumberLimit;
  return row.checkNumber == 0 || !earlierCheck || earlier.document == row.checkNumber;
}

// A row the applied rows know is decided here, once: seen, or left for the user.
void decideRecalled(RowRecord& record) {
  switch (record.recall) {
    case Recall::Seen:
      record.status = Status::Seen;
      record.reason.rule = Rule::AppliedBefore;
      record.document = record.earlier->document;
      break;
    case Recall::SeenUnderOtherKey:
      record.status = Status::Seen;
      record.reason.rule = Rule::AppliedUnderOtherKey;
      record.document = record.earlier->document;
      break;
    case Recall::OtherCents:
      record.status = Status::Mismatch;
      record.reason.rule = Rule::KeyAppliedWithOtherCents;
      break;
    case Recall::Uncertain:
      record.status = Status::Ambiguous;
      record.reason.rule = Rule::MaybeAnotherAccount;
      break;
    case Recall::New:
      break;
  }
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

void recallRows(std::string_view account, std::span<RowRecord> records,
                std::span<const AppliedRow> appliedRows) {
  // By key: a row of this account's id first, then one of an id that may be this account's,
  // then any other.
  std::map<std::string_view, const AppliedRow*> byKey;
  const auto rank = [&](const AppliedRow& row) {
    return row.account == account ? 0 : mayBeOneAccount(row.account, account) ? 1 : 2;
  };
  for (const AppliedRow& row : appliedRows) {
    const auto [at, added] = byKey.emplace(row.key, &row);
    if (!added && rank(row) < rank(*at->second)) {
      at->second = &row;
    }
  }
  std::unordered_set<std::string_view> keysHere;
  if (!appliedRows.empty()) {
    keysHere.reserve(records.size());
    for (const RowRecord& record : records) {
      keysHere.insert(record.key);
    }
  }
  // The applied rows that this statement no longer names, by day and cents: a row of
  // the statement that is new by its key may be one of them under an id the bank changed, or
  // a key of another format.
  std::multimap<DayAndCents, const AppliedRow*> unnamed;
  for (const AppliedRow& row : appliedRows) {
    if (!keysHere.contains(row.key)) {
      unnamed.emplace(dayAndCents(row.date, row.cents), &row);
    }
  }
  for (RowRecord& record : records) {
    const StatementRow& row = *record.row;
    if (const auto found = byKey.find(record.key); found != byKey.end()) {
      record.earlier = found->second;
      record.recall = rank(*found->second) == 2           ? Recall::Uncertain
                      : found->second->cents == row.cents ? Recall::Seen
                                                          : Recall::OtherCents;
    } else {
      const auto [first, last] = unnamed.equal_range(dayAndCents(row.date, row.cents));
      auto claimed = last;
      for (auto candidate = first; candidate != last; ++candidate) {
        if (mayBeTheRow(*candidate->second, row) &&
            (claimed == last || rank(*candidate->second) < rank(*claimed->second))) {
          claimed = candidate;
        }
      }
      if (claimed != last) {
        record.recall = rank(*claimed->second) == 2 ? Recall::Uncertain : Recall::SeenUnderOtherKey;
        record.earlier = claimed->second;
        unnamed.erase(claimed);
      }
    }
    decideRecalled(record);
  }
}

}  // namespace tally::statement
