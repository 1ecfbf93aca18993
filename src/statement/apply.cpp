// Applying a matched statement to a copy of the register, as the program itself would book it.
#include "statement/apply.h"

#include <cmath>

#include "core/amounts.h"
#include "core/calendar.h"
#include "core/cents.h"
#include "files/data_file_names.h"
#include "files/field_reader.h"
#include "files/line_sort.h"
#include "files/register_files.h"
#include "statement/applied_documents.h"

namespace tally::statement {

namespace {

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
                                std::string_view account, std::span<RowRecord> records,
                                std::chrono::year_month_day appliedOn) {
  AppliedStatement applied;
  std::vector<RegisterEntry> changed(entries.begin(), entries.end());
  for (RowRecord& record : records) {
    const StatementRow& row = *record.row;
    if (record.recall == Recall::SeenUnderOtherKey) {
      // Known from now on by the id the bank gives it now, naming the same document.
      AppliedRow known = *record.earlier;
      known.account = std::string(account);
      known.key = record.keyText();
      known.date = row.date;
      known.cents = row.cents;
      known.text = appliedRowText(row.text);
      applied.newlyApplied.push_back(std::move(known));
      continue;
    }
    if (!record.isNew()) {
      continue;
    }
    // The document the row names, as statement.seen keeps it: 0 for none.
    std::optional<std::int64_t> document;
    RegisterEntry named{0, 0, 0, {}};
    if (record.status == Status::Matched && record.entry) {
      RegisterEntry& entry = changed[*record.entry];
      document = archiveNumberOf(entry.docNumber);
      if (!record.clearedBefore) {
        entry.docNumber += ClearedOffset;
      }
      named = entry;
    } else if (record.status == Status::Booked) {
      const float number = book(changed, balance, row, record.booking);
      document = number == 0 ? 0 : archiveNumberOf(number);
      if (number != 0) {
        named = changed.back();
      }
    } else {
      continue;
    }
    record.document = record.booking == Booking::Nothing ? std::nullopt : document;
    applied.newlyApplied.push_back(
        {std::string(account), record.keyText(), row.date, row.cents, document.value_or(0),
         centsOf(registerAmount(centsOf(named.amount))),
         static_cast<int>(std::lround(named.accountCode)), appliedOn, appliedRowText(row.text)});
  }
  applied.changed = !applied.newlyApplied.empty();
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
