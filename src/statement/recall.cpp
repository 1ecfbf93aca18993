// The recall of a statement's rows from the applied rows, by key and by day and cents.
#include "statement/recall.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "core/register_model.h"
#include "statement/row_table.h"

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
  if (appliedRows.empty()) {
    // Every row is new.
    return;
  }
  // A row of this account's id first, then one of an id that may be this account's, then any
  // other. The applied rows are mostly of one id: its rank is worked out once.
  std::vector<std::uint8_t> ranks(appliedRows.size());
  for (std::size_t at = 0; at < appliedRows.size(); ++at) {
    const std::string_view id = appliedRows[at].account;
    ranks[at] = at > 0 && id == appliedRows[at - 1].account ? ranks[at - 1]
                : id == account                             ? 0
                : mayBeOneAccount(id, account)              ? 1
                                                            : 2;
  }
  const auto rank = [&](const AppliedRow& row) { return ranks[&row - appliedRows.data()]; };
  const auto keyHash = [](std::string_view key) { return std::hash<std::string_view>{}(key); };
  // By key: each slot holds the applied row of the best rank of that key, the first of it.
  RowTable byKey(appliedRows.size());
  // The slot of each applied row's key.
  std::vector<std::uint32_t> keySlots(appliedRows.size());
  for (std::uint32_t at = 0; at < appliedRows.size(); ++at) {
    const std::string_view key = appliedRows[at].key;
    const std::size_t slot = byKey.find(
        keyHash(key), [&](std::uint32_t other) { return appliedRows[other].key == key; });
    if (byKey[slot] == RowTable::NoRow || ranks[at] < ranks[byKey[slot]]) {
      byKey[slot] = at;
    }
    keySlots[at] = static_cast<std::uint32_t>(slot);
  }
  // The applied row each record's key finds, and the keys this statement holds.
  std::vector<const AppliedRow*> byItsKey(records.size(), nullptr);
  std::vector<bool> keyHere(byKey.slotCount(), false);
  KeyTextWriter keyTexts;
  for (std::size_t at = 0; at < records.size(); ++at) {
    const std::string_view key = keyTexts.text(*records[at].row, records[at].key);
    const std::size_t slot = byKey.find(
        keyHash(key), [&](std::uint32_t other) { return appliedRows[other].key == key; });
    if (byKey[slot] != RowTable::NoRow) {
      byItsKey[at] = &appliedRows[byKey[slot]];
      keyHere[slot] = true;
    }
  }
  // The applied rows that this statement no longer names, by day and cents, in their order:
  // a row of the statement that is new by its key may be one of them under an id the bank
  // changed, or a key of another format.
  std::vector<const AppliedRow*> unnamed;
  for (std::size_t at = 0; at < appliedRows.size(); ++at) {
    if (!keyHere[keySlots[at]]) {
      unnamed.push_back(&appliedRows[at]);
    }
  }
  const auto byDayAndCents = [](const AppliedRow* row) {
    return dayAndCents(row->date, row->cents);
  };
  std::ranges::stable_sort(unnamed, {}, byDayAndCents);
  // Each unnamed row is claimed by one statement row at most.
  std::vector<bool> claimedBefore(unnamed.size(), false);
  for (std::size_t at = 0; at < records.size(); ++at) {
    RowRecord& record = records[at];
    const StatementRow& row = *record.row;
    if (const AppliedRow* found = byItsKey[at]) {
      record.earlier = found;
      record.recall = rank(*found) == 2           ? Recall::Uncertain
                      : found->cents == row.cents ? Recall::Seen
                                                  : Recall::OtherCents;
    } else if (!unnamed.empty()) {
      const auto wanted = dayAndCents(row.date, row.cents);
      const auto first = std::ranges::lower_bound(unnamed, wanted, {}, byDayAndCents);
      const auto last = std::ranges::upper_bound(unnamed, wanted, {}, byDayAndCents);
      auto claimed = last;
      for (auto candidate = first; candidate != last; ++candidate) {
        if (!claimedBefore[candidate - unnamed.begin()] && mayBeTheRow(**candidate, row) &&
            (claimed == last || rank(**candidate) < rank(**claimed))) {
          claimed = candidate;
        }
      }
      if (claimed != last) {
        record.recall = rank(**claimed) == 2 ? Recall::Uncertain : Recall::SeenUnderOtherKey;
        record.earlier = *claimed;
        claimedBefore[claimed - unnamed.begin()] = true;
      }
    }
    decideRecalled(record);
  }
}

}  // namespace tally::statement
