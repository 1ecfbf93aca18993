// Remove Returned Documents: clears returned documents, books the charges; then Sort Check File.
#include <optional>
#include <string>
#include <string_view>

#include "core/amounts.h"
#include "core/number_formats.h"
#include "reconcile/reconcile_screens.h"
#include "ui/screen_messages.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::string_view DocumentFormat = "######";
constexpr int MessageRow = 15;
constexpr int QuestionRow = 17;
constexpr int MessageColumn = 25;
constexpr int NumberRow = 11;
constexpr int NumberColumn = 42;
constexpr int LastLocatedRow = 20;
constexpr double MessagePause = 2;

void drawScreen(Console& console) {
  screenHeader(console);
  screenTitle(console, 26, " Remove Returned Documents ");
  writeAt(console, 5, 23, " Enter \"0\" to END Document Entry ",
          Colour{colours::White, colours::Brown});
  writeAt(console, 10, 10, "Enter Returned Document Number", palette::Label);
  writeAt(console, NumberRow, 22, "or Withdrawal Date:", palette::Label);
  writeAt(console, LastLocatedRow, 18, "Last Document Located:", palette::Label);
}

void showLastLocated(Console& console, float number) {
  writeAt(console, LastLocatedRow, NumberColumn, formatNumber(DocumentFormat, number));
}

// Only open documents are looked at: a cleared one already carries ClearedOffset, and
// clearing it once more would give a number the register line has no room for.
RegisterEntry* findOpenDocument(Session& session, float number) {
  for (RegisterEntry& entry : session.Register.entries()) {
    if (entry.docNumber == number && !isCleared(entry)) {
      return &entry;
    }
  }
  return nullptr;
}

// The question for a number that is not in the register. Returns the entry screen to open
// when the user wants to enter the document now.
std::optional<Screen> offerToEnter(Session& session, Console& console, float number) {
  console.beep();
  writeAt(console, MessageRow, MessageColumn, " That Document is NOT in File ", palette::Alert);
  writeAt(console, QuestionRow, MessageColumn,
          " Do you want to enter it now? <Y/N>: ", palette::Alert);
  if (!isYes(waitForKey(console))) {
    blankAt(console, MessageRow, MessageColumn);
    blankAt(console, QuestionRow, MessageColumn);
    return std::nullopt;
  }
  // A number of the cleared range is no document that can be entered.
  const DocumentNumber document = decodeDocumentNumber(number);
  if (!document.cleared && document.kind == DocumentKind::Check) {
    session.returnContext = ReturnContext::ReturnedCheck;
    session.entry.withdrawalHelp = false;
    return Screen::EnterChecks;
  }
  if (!document.cleared && document.kind == DocumentKind::AutomaticWithdrawal) {
    session.returnContext = ReturnContext::ReturnedWithdrawal;
    session.entry.withdrawalHelp = false;
    return Screen::EnterWithdrawals;
  }
  // The message is longer than the 45 blanks that erase it: its last characters, and the
  // question, stay on the screen.
  timedMessage(console, MessageRow, MessageColumn,
               " You must return to Main Menu to Enter Deposits ", MessagePause);
  return std::nullopt;
}

// The document passes, until 0 is typed (nothing returned) or an entry screen is to be
// opened for a missing document.
std::optional<Screen> documentPasses(Session& session, Console& console) {
  ReconcileState& state = session.reconcile;
  while (true) {
    session.returnContext = ReturnContext::MainMenu;
    blankAt(console, MessageRow, MessageColumn);
    state.lastDocumentLocated = state.returnedDocNumber;
    blankAt(console, NumberRow, NumberColumn, Blanks20);
    console.place(NumberRow, NumberColumn);
    state.returnedDocNumber = promptNumber(console);
    if (state.returnedDocNumber == 0) {
      return std::nullopt;
    }
    if (RegisterEntry* entry = findOpenDocument(session, state.returnedDocNumber)) {
      entry->docNumber = clearedNumber(entry->docNumber);
      showLastLocated(console, state.returnedDocNumber);
      continue;
    }
    if (const auto detour = offerToEnter(session, console, state.returnedDocNumber)) {
      return detour;
    }
  }
}

void refuseFullRegister(Console& console) {
  timedMessage(console, MessageRow, MessageColumn, RegisterFullMessage, RegisterFullPause);
}

void bookServiceCharge(Session& session, Console& console) {
  screenHeader(console);
  screenTitle(console, 26, " Remove Returned Documents ");
  console.place(10, 15);
  const float serviceCharge = roundToCents(promptAmount(
      console, session.bookingTotals(AmountEffect::Subtracts), "Enter Amount of Service Charge: "));
  blankToRowEnd(console, 10, 47);
  writeAt(console, 10, 47, moneyText(serviceCharge));
  if (serviceCharge == 0) {
    return;
  }
  if (session.Register.full()) {
    refuseFullRegister(console);
    return;
  }
  // Entries taken from the statement are created cleared: their bases carry ClearedOffset.
  session.Register.appendNumbered(DocumentKind::ServiceCharge, ServiceChargeAccount, serviceCharge,
                                  "{{ SERVICE }}");
  session.balance -= serviceCharge;
}

void bookAutomaticDeposits(Session& session, Console& console) {
  while (true) {
    writeAt(console, 13, 15, "Enter Automatic Deposit:            ");
    console.place(13, 41);
    const float typedDeposit = promptAmount(console, session.bookingTotals(AmountEffect::Adds));
    if (typedDeposit == 0) {
      return;
    }
    const float autoDeposit = roundToCents(typedDeposit);
    blankToRowEnd(console, 13, 41);
    if (session.Register.full()) {
      refuseFullRegister(console);
      return;
    }
    session.Register.appendNumbered(DocumentKind::AutomaticDeposit, DepositAccount, autoDeposit,
                                    AutoDepositPayee);
    session.balance += autoDeposit;
    writeAt(console, 13, 41, moneyText(autoDeposit));
    console.place(QuestionRow, 20);
    console.beep();
    console.write("Any More Automatic Deposits? <Y/N>");
    if (!isYes(waitForKey(console))) {
      return;
    }
    blankAt(console, QuestionRow, 20);
  }
}

}  // namespace

Screen removeReturned(Session& session, Console& console) {
  ReconcileState& state = session.reconcile;
  drawScreen(console);
  if (session.returnContext != ReturnContext::MainMenu) {
    // Back from an entry screen: the document just entered is to be typed once more.
    showLastLocated(console, state.lastDocumentLocated);
    console.beep();
    writeAt(console, MessageRow, MessageColumn, " Re-Enter Returned Document Number ",
            Colour{colours::Red, colours::Grey});
    timedPause(console, MessagePause);
  } else {
    showLastLocated(console, state.returnedDocNumber);
  }
  if (const auto detour = documentPasses(session, console)) {
    return *detour;
  }
  bookServiceCharge(session, console);
  bookAutomaticDeposits(session, console);
  session.returnContext = ReturnContext::RectifySort;
  return Screen::SortCheckFile;
}

}  // namespace tally
