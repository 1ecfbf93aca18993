// Enter Checks: one check after another; then the main menu or Remove Returned Documents.
// Number, payee, amount and account code; the check counts from its first question.
#include <string>

#include "core/amounts.h"
#include "core/number_formats.h"
#include "entry/entry_rules.h"
#include "entry/entry_screens.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::string_view DuplicateCheckMessage = " That Check Number Already Exists ";
constexpr int NumberRow = 12;
constexpr int NumberColumn = 24;
constexpr int PayeeRow = 14;
constexpr int PayeeColumn = 22;
constexpr int AmountRow = 16;
constexpr int AmountColumn = 24;
constexpr int AccountRow = 18;
constexpr int AccountColumn = 45;
constexpr std::size_t AccountFieldWidth = 5;

void drawCheckScreen(Console& console) {
  screenHeader(console);
  screenTitle(console, 32, " Enter Checks ");
  writeAt(console, 7, 23, "ENTER DATA ON EACH CHECK WRITTEN");
  writeAt(console, 8, 21, " To QUIT, enter \"0\" as Check Number ",
          Colour{colours::Black, colours::Red});
  writeAt(console, NumberRow, 10, "Check Number:", palette::Label);
  writeAt(console, PayeeRow, 10, "Written to:", palette::Label);
  writeAt(console, AmountRow, 10, "Check Amount:", palette::Label);
  writeAt(console, AccountRow, 10, "Check Account <Enter H for HELP>:", palette::Label);
}

Screen quitChecks(const Session& session) {
  return session.returnContext == ReturnContext::ReturnedCheck ? Screen::RemoveReturned
                                                               : Screen::MainMenu;
}

// Asks the check number until it is 0 or not yet in the register; 0 means quit.
float askCheckNumber(Session& session, Console& console, RegisterEntry& check) {
  while (true) {
    blankAt(console, NumberRow, NumberColumn);
    console.place(NumberRow, NumberColumn);
    const float number = promptWholeNumber(console);
    if (number == 0) {
      return 0;
    }
    check.docNumber = number;
    blankAt(console, NumberRow, NumberColumn);
    writeAt(console, NumberRow, NumberColumn, plainNumber(number) + " ");
    if (!documentNumberInUse(session, number)) {
      return number;
    }
    timedMessage(console, 22, 10, DuplicateCheckMessage, DuplicatePause);
  }
}

// Asks the account code until it is valid; false when the user asked for the help screen.
bool askCheckAccount(Console& console, RegisterEntry& check) {
  while (true) {
    console.place(AccountRow, AccountColumn);
    const std::string accountInput = promptText(console);
    if (asksForAccountHelp(accountInput)) {
      return false;
    }
    check.accountCode = accountCodeValue(accountInput);
    if (isUserAccountCode(check.accountCode)) {
      return true;
    }
    timedMessage(console, 22, 10, InvalidAccountMessage, InvalidAccountPause);
  }
}

}  // namespace

Screen enterChecks(Session& session, Console& console) {
  drawCheckScreen(console);
  while (true) {
    if (refuseWhenRegisterFull(session, console)) {
      return quitChecks(session);
    }
    // The check counts from here on: the account help screen writes into it.
    RegisterEntry& check = session.Register.beginTyped();

    if (askCheckNumber(session, console, check) == 0) {
      session.Register.giveBackTyped();
      return quitChecks(session);
    }

    console.place(PayeeRow, PayeeColumn);
    check.payee = lineInput(console);

    console.place(AmountRow, AmountColumn);
    const float typedAmount = promptAmount(console, session.bookingTotals(AmountEffect::Subtracts));
    blankAt(console, AmountRow, AmountColumn);
    writeAt(console, AmountRow, AmountColumn, moneyText(typedAmount));
    check.amount = roundToCents(typedAmount);
    session.balance -= check.amount;

    if (!askCheckAccount(console, check)) {
      return Screen::AccountHelp;
    }

    blankAt(console, NumberRow, NumberColumn);
    blankAt(console, PayeeRow, PayeeColumn);
    blankAt(console, AmountRow, AmountColumn);
    blankAt(console, AccountRow, AccountColumn, Blanks45.substr(0, AccountFieldWidth));

    if (session.returnContext == ReturnContext::ReturnedCheck) {
      return Screen::RemoveReturned;
    }
  }
}

}  // namespace tally
