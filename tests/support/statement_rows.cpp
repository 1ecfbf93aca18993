#include "support/statement_rows.h"

#include <gtest/gtest.h>

#include "core/calendar.h"

namespace tally::test {

std::chrono::year_month_day day(const char* iso) {
  const auto date = dateOfIsoText(iso);
  EXPECT_TRUE(date.has_value()) << iso;
  return date.value_or(CalendarDate{}).chrono();
}

statement::StatementRow statementRow(const BankRow& row) {
  statement::StatementRow made;
  made.line = 1;
  made.date = day(row.date);
  made.cents = row.cents;
  made.checkNumber = row.check;
  made.kind = row.check != 0 ? statement::RowKind::Check : row.kind;
  made.bankId = row.id;
  made.text = row.text;
  return made;
}

std::vector<statement::StatementRow> statementRows(const std::vector<BankRow>& rows) {
  std::vector<statement::StatementRow> made;
  for (const BankRow& row : rows) {
    made.push_back(statementRow(row));
  }
  return made;
}

statement::StatementFile checkingStatement(const std::vector<BankRow>& rows,
                                           std::optional<std::int64_t> closingCents) {
  statement::StatementFile file;
  file.format = statement::Format::Ofx1;
  statement::AccountStatement account;
  account.id = "111";
  account.kind = statement::account_kinds::Checking;
  account.rows = statementRows(rows);
  account.closingCents = closingCents;
  if (closingCents) {
    account.closingDate = day("2026-12-31");
  }
  file.accounts.push_back(std::move(account));
  return file;
}

}  // namespace tally::test
