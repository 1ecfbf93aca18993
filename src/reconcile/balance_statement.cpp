#include <span>
#include <string_view>

#include "core/balance_totals.h"
#include "core/numbers.h"
#include "reconcile/reconcile_screens.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr int AmountColumn = 61;

// Every entry into its total; the month's totals go on from what they held, as the Rectify
// Statement menu resets them.
void classifyRegister(Session& session) {
  ReconcileState& state = session.reconcile;
  BalanceTotals totals{state.outstandingChecks, state.outstandingDeposits, state.monthWithdrawals,
                       state.monthDeposits};
  addToBalanceTotals(totals, std::span<const RegisterEntry>(session.Register)
                                 .subspan(1, static_cast<std::size_t>(session.entryCount)));
  state.outstandingChecks = totals.outstandingChecks;
  state.outstandingDeposits = totals.outstandingDeposits;
  state.monthWithdrawals = totals.monthWithdrawals;
  state.monthDeposits = totals.monthDeposits;
}

void showTotal(Console& console, int row, std::string_view label, float total) {
  console.place(row, 10);
  console.write(label);
  console.write(moneyText(total));
}

}  // namespace

Screen balanceStatement(Session& session, Console& console) {
  ReconcileState& state = session.reconcile;
  state.statementBalance = 0;
  state.outstandingBalance = 0;
  state.outstandingChecks = 0;
  state.outstandingDeposits = 0;

  screenHeader(console);
  screenTitle(console, 30, " Balance Statement ");
  writeAt(console, 6, 10, StatementBalanceLabel, palette::Label);
  state.statementBalance = roundToCents(promptNumber(console));
  blankToRowEnd(console, 6, AmountColumn);
  writeAt(console, 6, AmountColumn, moneyText(state.statementBalance), palette::Label);

  classifyRegister(session);
  showTotal(console, 9, OutstandingChecksLabel, state.outstandingChecks);
  showTotal(console, 11, OutstandingDepositsLabel, state.outstandingDeposits);
  state.outstandingBalance = outstandingBalanceOf(
      state.statementBalance, {state.outstandingChecks, state.outstandingDeposits,
                               state.monthWithdrawals, state.monthDeposits});
  showTotal(console, 13, OutstandingBalanceLabel, state.outstandingBalance);

  console.place(16, 15);
  console.write(BalanceErrorLabel);
  const float balanceError = balanceErrorOf(state.outstandingBalance, session.balance);
  if (balanceError == 0) {
    console.setColor(Colour{colours::Green, colours::Black});
  } else {
    console.setColor(palette::Alert);
  }
  console.write(moneyText(balanceError));
  console.setColor(palette::Normal);

  showTotal(console, 19, MonthWithdrawalsLabel, state.monthWithdrawals);
  showTotal(console, 21, MonthDepositsLabel, state.monthDeposits);

  writeAt(console, 24, 30, " Press any key to CONTINUE: ", palette::Hint);
  session.keyPressed = waitForKey(console);
  return Screen::RectifyMenu;
}

}  // namespace tally
