// What applying a matched statement makes of the register: matched documents cleared, booked
// rows appended as Remove Returned Documents and Enter Automatic Withdrawals book them, the
// register then in the order Sort Check File leaves it, and the rows for the memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/register_model.h"
#include "statement/matching.h"
#include "statement/seen_memory.h"
#include "statement/statement_rows.h"

namespace tally::statement {

inline constexpr std::string_view AutoWithdrawalPayee = "^ AUTO WITHDRAWAL ^";
inline constexpr std::string_view ServiceChargePayee = "{{ SERVICE }}";

struct AppliedStatement {
  // As Sort Check File leaves them: every line of the register file in ascending order, read
  // back (payees cut to 20 characters, amounts to seven significant digits).
  std::vector<RegisterEntry> entries;
  // As the balance file gives it back.
  float balance = 0;
  // For each row: the document it cleared or booked, numbered as the archive numbers it
  // (without ClearedOffset); for a row seen before, the document the memory names.
  std::vector<std::optional<std::int64_t>> documents;
  // The rows the memory is to learn.
  std::vector<SeenRow> learnt;
  // Whether anything is to be written: a document cleared, a row booked, a row learnt.
  bool changed = false;
};

struct StatementRows {
  std::string_view account;
  std::span<const StatementRow> rows;
  std::span<const std::string> keys;
  std::span<const RowRecall> recalls;
  std::span<const RowMatch> matches;
  // The day of the apply, which the memory keeps with each row.
  std::chrono::year_month_day appliedOn{};
};

AppliedStatement applyStatement(std::span<const RegisterEntry> entries, float balance,
                                const StatementRows& statement);

}  // namespace tally::statement
