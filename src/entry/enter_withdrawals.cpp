// Enter Automatic Withdrawals, and the store step: then the main menu or Remove Returned.
// Date, amount and code, confirmed; the store step books one, also after the help screen.
#include <string>

#include "core/amounts.h"
#include "core/calendar.h"
#include "core/number_formats.h"
#include "entry/entry_rules.h"
#include "entry/entry_screens.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::string_view WithdrawalMarker = "^ AUTO WITHDRAWAL ^";
constexpr std::string_view DuplicateDateMessage = " Only One Withdrawal Per Day Allowed ";
constexpr std::string_view DefaultHint = " Press <ENTER> for Default ";
constexpr int DateRow = 9;
constexpr int DateColumn = 43;
constexpr int AmountRow = 11;
constexpr int AmountColumn = 36;
constexpr int AccountRow = 13;
constexpr int AccountColumn = 44;
constexpr int HintRow = 15;
constexpr int HintColumn = 26;
constexpr int MessageRow = 22;
constexpr int MessageColumn = 10;

void drawWithdrawalScreen(Console& console) {
  screenHeader(console);
  screenTitle(console, 25, " Enter Automatic Withdrawals ");
  writeAt(console, 5, 21, " Enter \"0\" in Date or Amount to QUIT ", palette::Alert);
  writeAt(console, DateRow, 10, "Enter Withdrawal Date <mmddyy>:", palette::DimLabel);
  writeAt(console, AmountRow, 10, "Enter Withdrawal Amount:", palette::DimLabel);
  writeAt(console, AccountRow, 10, "Enter Account Code  <H for HELP>:", palette::DimLabel);
}

// Where the screen goes when the user quits (or a full register refuses a withdrawal).
Screen quitWithdrawals(const Session& session) {
  return session.returnContext == ReturnContext::ReturnedWithdrawal ? Screen::RemoveReturned
                                                                    : Screen::MainMenu;
}

enum class AccountAnswer { Given, Help };

// Asks the account code of the entry being entered until it is valid; an answer without a
// number gives the default code.
AccountAnswer askWithdrawalAccount(Session& session, Console& console) {
  RegisterEntry& withdrawal = session.Register.typed();
  while (true) {
    writeAt(console, HintRow, HintColumn, DefaultHint, palette::Hint);
    console.place(AccountRow, AccountColumn);
    const std::string accountInput = promptText(console);
    if (asksForAccountHelp(accountInput)) {
      return AccountAnswer::Help;
    }
    const float code = accountCodeValue(accountInput);
    withdrawal.accountCode = code == 0 ? AutoWithdrawalAccount : code;
    if (code == 0 || isUserAccountCode(code)) {
      return AccountAnswer::Given;
    }
    timedMessage(console, MessageRow, MessageColumn, InvalidAccountMessage, InvalidAccountPause);
  }
}

// Books the withdrawal held in the session into the entry being typed.
void bookWithdrawal(Session& session, Console& console) {
  RegisterEntry& withdrawal = session.Register.typed();
  session.balance -= session.entry.withdrawalAmount;
  withdrawal.docNumber = session.entry.withdrawalDate;
  withdrawal.amount = session.entry.withdrawalAmount;
  blankAt(console, AmountRow, AmountColumn, Blanks20);
  blankAt(console, AccountRow, AccountColumn, Blanks20);
  blankAt(console, HintRow, HintColumn);
  withdrawal.payee = WithdrawalMarker;
}

// The questions for one withdrawal after another, on a screen already drawn.
Screen nextWithdrawals(Session& session, Console& console) {
  while (true) {
    if (refuseWhenRegisterFull(session, console)) {
      return quitWithdrawals(session);
    }
    // The withdrawal counts from here on: the account help screen writes into it.
    session.Register.beginTyped();
    blankAt(console, DateRow, DateColumn, Blanks20);
    blankAt(console, AmountRow, AmountColumn, Blanks20);

    console.place(DateRow, DateColumn);
    const float date = promptNumber(console);
    if (date == 0) {
      session.Register.giveBackTyped();
      return quitWithdrawals(session);
    }
    session.entry.withdrawalDate = date;
    blankAt(console, DateRow, DateColumn, Blanks20);
    writeAt(console, DateRow, DateColumn, withdrawalDateText(date));
    if (documentNumberInUse(session, date)) {
      timedMessage(console, MessageRow, MessageColumn, DuplicateDateMessage, DuplicatePause);
      session.Register.giveBackTyped();
      continue;
    }

    console.place(AmountRow, AmountColumn);
    const float typedAmount = promptAmount(console, session.bookingTotals(AmountEffect::Subtracts));
    if (typedAmount == 0) {
      session.Register.giveBackTyped();
      return quitWithdrawals(session);
    }
    session.entry.withdrawalAmount = roundToCents(typedAmount);
    blankAt(console, AmountRow, AmountColumn, Blanks20);
    writeAt(console, AmountRow, AmountColumn, moneyText(session.entry.withdrawalAmount));

    if (askWithdrawalAccount(session, console) == AccountAnswer::Help) {
      session.entry.withdrawalHelp = true;
      return Screen::AccountHelp;
    }

    console.beep();
    writeAt(console, MessageRow, MessageColumn, " Is that Correct? <Y/N>: ", palette::Confirm);
    const std::string key = waitForKey(console);
    blankAt(console, MessageRow, MessageColumn);
    if (!isYes(key)) {
      session.Register.giveBackTyped();
      continue;
    }
    bookWithdrawal(session, console);
  }
}

}  // namespace

Screen enterWithdrawals(Session& session, Console& console) {
  drawWithdrawalScreen(console);
  return nextWithdrawals(session, console);
}

Screen withdrawalStore(Session& session, Console& console) {
  bookWithdrawal(session, console);
  if (session.entry.withdrawalHelp) {
    // The account help screen has written over the whole screen.
    session.entry.withdrawalHelp = false;
    drawWithdrawalScreen(console);
  }
  return nextWithdrawals(session, console);
}

}  // namespace tally
