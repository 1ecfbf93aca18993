// What applying a matched statement makes of the register: matched documents cleared, booked
// rows appended as Remove Returned Documents and Enter Automatic Withdrawals book them, the
// register then in the order Sort Check File leaves it, and the rows it newly applied.
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/register_model.h"
#include "statement/row_record.h"

namespace tally::statement {

inline constexpr std::string_view AutoWithdrawalPayee = "^ AUTO WITHDRAWAL ^";
inline constexpr std::string_view ServiceChargePayee = "{{ SERVICE }}";

struct AppliedStatement {
  // As Sort Check File leaves them: every line of the register file in ascending order, read
  // back (payees cut to 20 characters, amounts to seven significant digits).
  std::vector<RegisterEntry> entries;
  // As the balance file gives it back.
  float balance = 0;
  // The rows statement.seen is to add.
  std::vector<AppliedRow> newlyApplied;
  // Whether anything is to be written: a document cleared, a row booked, a row newlyApplied.
  bool changed = false;
};

// Clears and books what the records decided, and gives each record that cleared or booked
// a document that document (numbered as the archive numbers it). `appliedOn` is the day of
// the apply, which statement.seen keeps with each row.
AppliedStatement applyStatement(std::span<const RegisterEntry> entries, float balance,
                                std::string_view account, std::span<RowRecord> records,
                                std::chrono::year_month_day appliedOn);

}  // namespace tally::statement
