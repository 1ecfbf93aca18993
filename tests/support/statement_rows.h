// Statement rows and files for the statement command's tests, written as briefly as a bank
// statement reads.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "statement/formats/rows.h"

namespace tally::test {

// "2026-12-05"; an impossible date fails the test.
std::chrono::year_month_day day(const char* iso);

struct BankRow {
  const char* date = "2026-12-05";
  std::int64_t cents = 0;
  int check = 0;
  statement::RowKind kind = statement::RowKind::OtherDebit;
  std::string id{};
  std::string text = "BANK ROW";
};
statement::StatementRow statementRow(const BankRow& row);
std::vector<statement::StatementRow> statementRows(const std::vector<BankRow>& rows);

// A file of one checking account, "111", with these rows and, where given, a closing balance.
statement::StatementFile checkingStatement(const std::vector<BankRow>& rows,
                                           std::optional<std::int64_t> closingCents = {});

}  // namespace tally::test
