// Enter Deposits: an amount, confirmed, and the new balance, one at a time; then the main menu.
#include <string>

#include "core/amounts.h"
#include "core/number_formats.h"
#include "entry/entry_rules.h"
#include "entry/entry_screens.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::string_view DepositMarker = "<< DEPOSIT >>";

constexpr int AmountRow = 9;
constexpr int AmountColumn = 35;
constexpr int AnswerRow = 12;
constexpr int AnotherRow = 15;

void drawDepositScreen(Console& console) {
  screenHeader(console);
  screenTitle(console, 31, " Enter Deposits ");
  writeAt(console, 5, 29, " Enter \"0\" to QUIT ", palette::Alert);
  writeAt(console, AmountRow, 10, "Enter Amount of Deposit:");
}

void bookDeposit(Session& session, float amount) {
  session.Register.appendNumbered(DocumentKind::Deposit, DepositAccount, amount, DepositMarker);
  session.balance += amount;
}

void showBalance(const Session& session, Console& console) {
  writeAt(console, AnswerRow, 10, "Your Balance with this ");
  console.write("Deposit is ");
  if (session.balance < 0) {
    console.setColor(palette::Alert);
  } else {
    console.setColor(palette::Title);
  }
  console.write(moneyText(session.balance));
  console.setColor(palette::Normal);
}

}  // namespace

Screen enterDeposits(Session& session, Console& console) {
  drawDepositScreen(console);
  while (true) {
    if (refuseWhenRegisterFull(session, console)) {
      return Screen::MainMenu;
    }
    blankAt(console, AmountRow, AmountColumn);
    console.place(AmountRow, AmountColumn);
    const float typedAmount = promptAmount(console, session.bookingTotals(AmountEffect::Adds));
    if (typedAmount == 0) {
      return Screen::MainMenu;
    }
    const float amount = roundToCents(typedAmount);
    blankAt(console, AmountRow, AmountColumn);
    writeAt(console, AmountRow, AmountColumn, moneyText(amount));

    console.beep();
    writeAt(console, AnswerRow, 10, " Is that Correct?  <Y/N>: ", palette::Confirm);
    const std::string confirmation = waitForKey(console);
    blankAt(console, AnswerRow, 10);
    if (!isYes(confirmation)) {
      continue;
    }

    bookDeposit(session, amount);
    showBalance(session, console);

    writeAt(console, AnotherRow, 10, "Do you have another Deposit to enter? <Y/N>  ");
    if (!isYes(waitForKey(console))) {
      return Screen::MainMenu;
    }
    blankAt(console, AnswerRow, 10);
    blankAt(console, AnotherRow, 10);
  }
}

}  // namespace tally
