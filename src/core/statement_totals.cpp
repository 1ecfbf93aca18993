#include "core/statement_totals.h"

#include "core/amounts.h"

namespace tally {

namespace {

void addTo(float& total, float amount) {
  total = roundToCents(total + amount);
}

}  // namespace

StatementTotals classify(std::span<const RegisterEntry> entries) {
  StatementTotals totals;
  for (const RegisterEntry& entry : entries) {
    switch (statementTotalOf(entry.docNumber)) {
      case StatementTotal::OutstandingChecks:
        addTo(totals.outstandingChecks, entry.amount);
        break;
      case StatementTotal::OutstandingDeposits:
        addTo(totals.outstandingDeposits, entry.amount);
        break;
      case StatementTotal::MonthWithdrawals:
        addTo(totals.monthWithdrawals, entry.amount);
        break;
      case StatementTotal::MonthDeposits:
        addTo(totals.monthDeposits, entry.amount);
        break;
      case StatementTotal::None:
        break;
    }
  }
  return totals;
}

float outstandingBalance(const StatementTotals& totals, float statementBalance) {
  return totals.outstandingDeposits - totals.outstandingChecks + statementBalance;
}

float balanceError(float outstanding, float balance) {
  return roundToCents(outstanding - balance);
}

}  // namespace tally
