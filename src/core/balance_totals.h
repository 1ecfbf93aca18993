// The totals of the balance statement: every entry sorted by its document number into the
// outstanding and this month's totals, the outstanding balance and the balance error, with
// the labels the balance statement shows them under. The screen and the statement command
// both work them out here, so that they agree to the cent.
#pragma once

#include <span>
#include <string_view>

#include "core/register_model.h"

namespace tally {

enum class BalanceTotal {
  OutstandingChecks,
  OutstandingDeposits,
  MonthWithdrawals,
  MonthDeposits,
  None
};

// The total an entry with this document number counts in: open checks and withdrawals below
// OpenDocumentsBound, open deposits between DepositBase and OpenDepositsBound, cleared checks
// and withdrawals between ClearedOffset and ClearedWithdrawalsBound, cleared and automatic
// deposits above AutoDepositBase, every bound exclusive; service charges count in none.
BalanceTotal balanceTotalOf(float docNumber);

struct BalanceTotals {
  float outstandingChecks = 0;
  float outstandingDeposits = 0;
  float monthWithdrawals = 0;
  float monthDeposits = 0;
};

// Adds the amount of every entry, in register order, to its total; each total is rounded to
// cents after every single addition.
void addToBalanceTotals(BalanceTotals& totals, std::span<const RegisterEntry> entries);

// The statement's balance plus the outstanding deposits less the outstanding checks and
// withdrawals, not rounded.
float outstandingBalanceOf(float statementBalance, const BalanceTotals& totals);
// How far the outstanding balance is from the register's balance, rounded to cents.
float balanceErrorOf(float outstandingBalance, float balance);

// The labels of the balance statement, each followed directly by its amount in moneyFormat.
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
