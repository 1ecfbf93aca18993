// The balance statement's sums: every register entry sorted by its document number into the
// outstanding and this month's totals, and the balance error they give.
#pragma once

#include <span>
#include <string_view>

#include "core/register_model.h"

namespace tally {

// Each total is rounded to cents as every amount is added, in register order.
struct StatementTotals {
  // Open checks and withdrawals, below OpenDocumentsBound.
  float outstandingChecks = 0;
  // Open deposits, between DepositBase and OpenDepositsBound.
  float outstandingDeposits = 0;
  // Cleared checks and withdrawals, between ClearedOffset and ClearedWithdrawalsBound.
  float monthWithdrawals = 0;
  // Cleared deposits and automatic deposits, above AutoDepositBase.
  float monthDeposits = 0;
  friend bool operator==(const StatementTotals&, const StatementTotals&) = default;
};

// Sorts the entries into the four totals; the bounds are exclusive, and service charges
// (ServiceChargeBase + index) fall in none of them.
StatementTotals classify(std::span<const RegisterEntry> entries);

// The balance the statement gives once the outstanding documents are counted in.
float outstandingBalance(const StatementTotals& totals, float statementBalance);

// What that balance and the register's balance differ by, rounded to cents: 0 when they agree.
float balanceError(float outstanding, float balance);

// The labels the balance statement shows, each followed directly by its amount in
// moneyFormat; the statement command's report shows them the same way.
inline constexpr std::string_view StatementBalanceLabel =
    "Enter the Balance shown on the Checking Statement: ";
inline constexpr std::string_view OutstandingChecksLabel =
    "The Outstanding Check & Withdrawal Total is: ..... ";
inline constexpr std::string_view OutstandingDepositsLabel =
    "The Outstanding Deposit Total is: ................ ";
inline constexpr std::string_view OutstandingBalanceLabel =
    "The Outstanding Balance is: ...................... ";
inline constexpr std::string_view BalanceErrorLabel = "The Balance Error is: .................. ";
inline constexpr std::string_view MonthWithdrawalsLabel =
    "This Month's Withdrawal Total is: ................ ";
inline constexpr std::string_view MonthDepositsLabel =
    "This Month's Deposit Total is: ................... ";

}  // namespace tally
