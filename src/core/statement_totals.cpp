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
    const float number = entry.docNumber;
    if (number < OpenDocumentsBound) {
      addTo(totals.outstandingChecks, entry.amount);
    } else if (number > DepositBase && number < OpenDepositsBound) {
      addTo(totals.outstandingDeposits, entry.amount);
    } else if (number > ClearedOffset && number < ClearedWithdrawalsBound) {
      addTo(totals.monthWithdrawals, entry.amount);
    } else if (number > AutoDepositBase) {
      addTo(totals.monthDeposits, entry.amount);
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
