// The check printer's payee list and typed payee: on to the confirmation, a new date or out.
#include <cstddef>
#include <string>

#include "checks/check_printer_steps.h"
#include "core/amounts.h"
#include "core/number_formats.h"
#include "core/typed_answers.h"
#include "core/user_text.h"
#include "ui/account_help_display.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr int ListRows = 20;
constexpr int AmountRow = 12;
constexpr int AmountBlanksColumn = 41;

// The amount is typed from column 44, after its prompt and "? ". Blanks from column 41 to
// the end of the row erase it (45 of them would not fit and land on the next row); an
// answer too long for the row ran on to the next one, and the cursor then stands two rows
// down, where a refused answer would have left it three or more rows down.
void eraseTypedAmount(Console& console, int rowAfterAnswer) {
  blankToRowEnd(console, AmountRow, AmountBlanksColumn);
  if (rowAfterAnswer == AmountRow + 2) {
    blankAt(console, AmountRow + 1, 1, std::string(ScreenColumns, ' '));
  }
}

void drawPayeeList(const Session& session, Console& console) {
  drawCheckPrinterTitle(console);
  for (int i = 1; i <= ListRows; ++i) {
    for (const auto& [column, slot] : {std::pair{5, i}, std::pair{40, i + ListRows}}) {
      console.place(3 + i, column);
      console.setColor(palette::Figure);
      console.write(formatNumber("##. ", static_cast<float>(slot)));
      console.write(session.AutoPayees[static_cast<std::size_t>(slot)].name);
    }
  }
  console.place(24, 1);
  console.setColor(palette::Hint);
  console.write(" X-Return to Master Menu   D-New Date   ");
  console.write("Q-Other Payee    ENTER X,D,Q or #: ");
  console.setColor(palette::Normal);
  console.write("  ");
}

// A stored payee as the check takes it: the register booked from it and the printed form
// get blanks for the control characters a hand-written payee file may hold.
AutoPayee withoutControlCharacters(AutoPayee payee) {
  for (std::string* text : {&payee.name, &payee.address, &payee.cityStateZip, &payee.memo}) {
    *text = blankControlCharacters(*text);
  }
  return payee;
}

}  // namespace

CheckStep choosePayee(Session& session, Console& console, AutoPayee& check) {
  while (true) {
    drawPayeeList(session, console);
    const std::string choice = lineInput(console);
    if (choice == "x" || choice == "X") {
      return CheckStep::Leave;
    }
    if (choice == "d" || choice == "D") {
      return CheckStep::FirstNumber;
    }
    if (choice == "q" || choice == "Q") {
      return CheckStep::OtherPayee;
    }
    const float value = toSingle(numericValue(choice));
    if (value >= 0 && value <= MaxAutoPayees) {
      const double slot = roundHalfToEven(value);
      // Slot 0 is the empty payee that an empty or non-numeric answer gives.
      check = slot == 0
                  ? AutoPayee{}
                  : withoutControlCharacters(session.AutoPayees[static_cast<std::size_t>(slot)]);
      return CheckStep::Confirmation;
    }
  }
}

CheckStep typeOtherPayee(Session& session, Console& console, AutoPayee& check) {
  drawCheckPrinterTitle(console);
  console.place(7, 10);
  check.name = lineInput(console, "Enter the Payee for this Check: ");
  console.place(8, 10);
  check.address = lineInput(console, "Enter the Payee's Address: ");
  console.place(9, 10);
  check.cityStateZip = lineInput(console, "Enter the Payee's City, State, and Zip Code: ");
  console.place(10, 10);
  check.memo = lineInput(console, "This Check is Written For: ");

  writeAt(console, AmountRow, 10, "Enter the Amount of this Check: ");
  check.amount = promptAmount(console, session.bookingTotals(AmountEffect::Subtracts));
  eraseTypedAmount(console, console.row());
  writeAt(console, AmountRow, 42, moneyText(check.amount));

  writeAt(console, 13, 10, "Enter the Account Code <H for Help>: ");
  std::string code = promptText(console);
  if (code == "H" || code == "h") {
    showAccountHelpDisplay(session.files, console);
    code = promptText(console, AccountCodePrompt);
  }
  check.accountCode = toSingle(numericValue(code));
  return CheckStep::Confirmation;
}

}  // namespace tally
