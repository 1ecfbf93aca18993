#include <string_view>

#include "core/numbers.h"
#include "reconcile/reconcile_screens.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr int AmountColumn = 61;

// Adds an amount to a total, rounding the total to cents at once, so that every total is
// the sum of its amounts in the order of the register.
void addTo(float& total, float amount) {
  total = roundToCents(total + amount);
}

// Sorts every entry by its document number into the four totals; the bounds are exclusive,
// and service charges (ServiceChargeBase + index) fall in none of them.
void classifyRegister(Session& session) {
  ReconcileState& state = session.reconcile;
  for (int index = 1; index <= session.entryCount; ++index) {
    const RegisterEntry& entry = session.Register[static_cast<std::size_t>(index)];
    const float number = entry.docNumber;
    if (number < OpenDocumentsBound) {
      addTo(state.outstandingChecks, entry.amount);
    } else if (number > DepositBase && number < OpenDepositsBound) {
      addTo(state.outstandingDeposits, entry.amount);
    } else if (number > ClearedOffset && number < ClearedWithdrawalsBound) {
      addTo(state.monthWithdrawals, entry.amount);
    } else if (number > AutoDepositBase) {
      addTo(state.monthDeposits, entry.amount);
    }
  }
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
  writeAt(console, 6, 10, "Enter the Balance shown on the Checking Statement: ", palette::Label);
  state.statementBalance = roundToCents(promptNumber(console));
  blankToRowEnd(console, 6, AmountColumn);
  writeAt(console, 6, AmountColumn, moneyText(state.statementBalance), palette::Label);

  classifyRegister(session);
  showTotal(console, 9, "The Outstanding Check & Withdrawal Total is: ..... ",
            state.outstandingChecks);
  showTotal(console, 11, "The Outstanding Deposit Total is: ................ ",
            state.outstandingDeposits);
  state.outstandingBalance =
      state.outstandingDeposits - state.outstandingChecks + state.statementBalance;
  showTotal(console, 13, "The Outstanding Balance is: ...................... ",
            state.outstandingBalance);

  console.place(16, 15);
  console.write("The Balance Error is: .................. ");
  const float balanceError = roundToCents(state.outstandingBalance - session.balance);
  if (balanceError == 0) {
    console.setColor(Colour{colours::Green, colours::Black});
  } else {
    console.setColor(palette::Alert);
  }
  console.write(moneyText(balanceError));
  console.setColor(palette::Normal);

  showTotal(console, 19, "This Month's Withdrawal Total is: ................ ",
            state.monthWithdrawals);
  showTotal(console, 21, "This Month's Deposit Total is: ................... ",
            state.monthDeposits);

  writeAt(console, 24, 30, " Press any key to CONTINUE: ", palette::Hint);
  session.keyPressed = waitForKey(console);
  return Screen::RectifyMenu;
}

}  // namespace tally
