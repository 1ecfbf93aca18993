#include "statement/statement_apply.h"

#include <cmath>

#include "core/amounts.h"
#include "files/data_file_names.h"
#include "files/field_reader.h"
#include "files/line_sort.h"
#include "files/register_files.h"
#include "statement/applied_documents.h"

namespace tally::statement {

namespace {

std::int64_t archiveNumber(float docNumber) {
  return static_cast<std::int64_t>(
      isCleared(RegisterEntry{docNumber, 0, 0, {}}) ? docNumber - ClearedOffset : docNumber);
}

// The amount typed for the row, rounded to cents as the screens round it: money out for a
// service charge and a withdrawal, money in for a deposit.
float typedAmount(std::int64_t cents) {
  return roundToCents(toSingle(static_cast<double>(cents) / 100.0));
}

// Books one row at the end of the register and returns the new entry's number (0 when it
// books nothing).
float book(std::vector<RegisterEntry>& entries, float& balance, const StatementRow& row,
           Booking booking) {
  const auto index = static_cast<float>(entries.size() + 1);
  RegisterEntry entry;
  switch (booking) {
    case Booking::ServiceCharge:
      entry = {ServiceChargeBase + index, ServiceChargeAccount, typedAmount(-row.cents),
               std::string(ServiceChargePayee)};
      balance -= entry.amount;
      break;
    case Booking::AutoDeposit:
      entry = {AutoDepositBase + index, DepositAccount, typedAmount(row.cents),
               std::string(AutoDepositPayee)};
      balance += entry.amount;
      break;
    case Booking::Withdrawal:
      // Booked cleared: the one-a-day rule concerns open withdrawals only.
      entry = {ClearedOffset + withdrawalNumber(row.date), AutoWithdrawalAccount,
               typedAmount(-row.cents), std::string(AutoWithdrawalPayee)};
      balance -= entry.amount;
      break;
    case Booking::None:
    case Booking::Nothing:
      return 0;
  }
  entries.push_back(std::move(entry));
  return entries.back().docNumber;
}

}  // namespace

AppliedStatement applyStatement(std::span<const RegisterEntry> entries, float balance,
                                const StatementRows& statement) {
  AppliedStatement applied;
  std::vector<RegisterEntry> changed(entries.begin(), entries.end());
  applied.documents.resize(statement.rows.size());
  for (std::size_t at = 0; at < statement.rows.size(); ++at) {
    const StatementRow& row = statement.rows[at];
    const RowMatch& match = statement.matches[at];
    const RowRecall& recall = statement.recalls[at];
    std::optional<std::int64_t> document;
    if (recall.recall == Recall::Seen || recall.recall == Recall::SeenUnderOtherKey) {
      applied.documents[at] = recall.earlier->document;
      if (recall.recall == Recall::SeenUnderOtherKey) {
        // Known from now on by the id the bank gives it now, naming the same document.
        SeenRow known = *recall.earlier;
        known.account = std::string(statement.account);
        known.key = statement.keys[at];
        known.date = row.date;
        known.cents = row.cents;
        applied.learnt.push_back(std::move(known));
      }
      continue;
    }
    // The document the row names, as the memory keeps it: 0 for none.
    RegisterEntry named{0, 0, 0, {}};
    if (match.decision == Decision::Matched && match.entry) {
      RegisterEntry& entry = changed[*match.entry];
      document = archiveNumber(entry.docNumber);
      if (!match.clearedBefore) {
        entry.docNumber += ClearedOffset;
      }
      named = entry;
    } else if (match.decision == Decision::Booked) {
      const float number = book(changed, balance, row, match.booking);
      document = number == 0 ? 0 : archiveNumber(number);
      if (number != 0) {
        named = changed.back();
      }
    } else {
      continue;
    }
    applied.documents[at] = match.booking == Booking::Nothing ? std::nullopt : document;
    applied.learnt.push_back(
        {std::string(statement.account), statement.keys[at], row.date, row.cents,
         document.value_or(0), heldCents(registerAmount(heldCents(named.amount))),
         static_cast<int>(std::lround(named.accountCode)), statement.appliedOn});
  }
  applied.changed = !applied.learnt.empty();
  // Written, sorted and read back, as Sort Check File does it.
  const auto files = registerFileUpdates(balance, changed);
  for (const FileUpdate& file : files) {
    if (file.name == RegisterFileName) {
      applied.entries = readRegisterRecords(sortedLines(file.contents)).entries;
      if (applied.entries.size() == 1 && applied.entries.front().docNumber == 0) {
        applied.entries.clear();
      }
    } else if (file.name == BalanceFileName) {
      FieldReader reader(file.contents);
      applied.balance = reader.readNumber().value_or(0);
    }
  }
  return applied;
}

}  // namespace tally::statement
