#include "core/balance_totals.h"

#include "core/numbers.h"

namespace tally {

BalanceTotal balanceTotalOf(float docNumber) {
  if (docNumber < OpenDocumentsBound) {
    return BalanceTotal::OutstandingChecks;
  }
  if (docNumber > DepositBase && docNumber < OpenDepositsBound) {
    return BalanceTotal::OutstandingDeposits;
  }
  if (docNumber > ClearedOffset && docNumber < ClearedWithdrawalsBound) {
    return BalanceTotal::MonthWithdrawals;
  }
  if (docNumber > AutoDepositBase) {
    return BalanceTotal::MonthDeposits;
  }
  return BalanceTotal::None;
}

void addToBalanceTotals(BalanceTotals& totals, std::span<const RegisterEntry> entries) {
  for (const RegisterEntry& entry : entries) {
    float* total = nullptr;
    switch (balanceTotalOf(entry.docNumber)) {
      case BalanceTotal::OutstandingChecks:
        total = &totals.outstandingChecks;
        break;
      case BalanceTotal::OutstandingDeposits:
        total = &totals.outstandingDeposits;
        break;
      case BalanceTotal::MonthWithdrawals:
        total = &totals.monthWithdrawals;
        break;
      case BalanceTotal::MonthDeposits:
        total = &totals.monthDeposits;
        break;
      case BalanceTotal::None:
        continue;
    }
    *total = roundToCents(*total + entry.amount);
  }
}

float outstandingBalanceOf(float statementBalance, const BalanceTotals& totals) {
  return totals.outstandingDeposits - totals.outstandingChecks + statementBalance;
}

float balanceErrorOf(float outstandingBalance, float balance) {
  return roundToCents(outstandingBalance - balance);
}

}  // namespace tally
