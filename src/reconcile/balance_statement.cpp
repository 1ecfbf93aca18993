// Balance Statement: the outstanding totals and the balance error; back to the Rectify menu.
#include <string_view>

#include "core/amounts.h"
#include "core/number_formats.h"
#include "core/statement_totals.h"
#include "reconcile/reconcile_screens.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr int AmountColumn = 61;

void showTotal(Console& console, int row, std::string_view label, float total) {
  console.place(row, 10);
  console.write(label);
  console.write(moneyText(total));
}

}  // namespace

Screen balanceStatement(Session& session, Console& console) {
  screenHeader(console);
  screenTitle(console, 30, " Balance Statement ");
  writeAt(console, 6, 10, StatementBalanceLabel, palette::Label);
  const float statementBalance = roundToCents(promptNumber(console));
  blankToRowEnd(console, 6, AmountColumn);
  writeAt(console, 6, AmountColumn, moneyText(statementBalance), palette::Label);

  const StatementTotals totals = classify(session.Register.entries());
  showTotal(console, 9, OutstandingChecksLabel, totals.outstandingChecks);
  showTotal(console, 11, OutstandingDepositsLabel, totals.outstandingDeposits);
  const float outstanding = outstandingBalance(totals, statementBalance);
  showTotal(console, 13, OutstandingBalanceLabel, outstanding);

  console.place(16, 15);
  console.write(BalanceErrorLabel);
  const float error = balanceError(outstanding, session.balance);
  if (error == 0) {
    console.setColor(Colour{colours::Green, colours::Black});
  } else {
    console.setColor(palette::Alert);
  }
  console.write(moneyText(error));
  console.setColor(palette::Normal);

  showTotal(console, 19, MonthWithdrawalsLabel, totals.monthWithdrawals);
  showTotal(console, 21, MonthDepositsLabel, totals.monthDeposits);

  writeAt(console, 24, 30, " Press any key to CONTINUE: ", palette::Hint);
  waitForKey(console);
  return Screen::RectifyMenu;
}

}  // namespace tally
