// The check printer's confirmation of a check: on to writing it, or back to the payee list.
#include <cmath>
#include <string_view>

#include "checks/check_printer_steps.h"
#include "core/amounts.h"
#include "core/number_formats.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

// The register file keeps an account code in two digits.
constexpr double LargestFileAccountCode = 99;
constexpr std::string_view AccountCodeRefusal = " Account Code Must Be 0 to 99 ";
constexpr double AccountCodeRefusalPause = 2;

bool fitsRegisterFile(float accountCode) {
  const double code = roundHalfToEven(accountCode);
  return std::isfinite(code) && code >= 0 && code <= LargestFileAccountCode;
}

}  // namespace

CheckStep confirmCheck(Session& session, Console& console, AutoPayee& check) {
  CheckState& checks = session.checks;
  // Counting up from a negative first number reaches 0, which no check may carry (a lone
  // entry numbered 0 reads back as an empty register): the number is asked again first.
  if (checks.nextCheckNumber == 0) {
    askFirstCheckNumber(session, console);
  }
  // A check is never written for nothing: a payee without an amount is asked for one.
  while (true) {
    drawCheckPrinterTitle(console);
    console.place(8, 20);
    console.write("Check Number ");
    console.write(formatNumber("####", checks.nextCheckNumber));
    console.write(" will be");
    console.place(9, 20);
    console.write("Written to: ");
    console.write(check.name);
    console.place(10, 20);
    if (check.amount > 0) {
      console.write("In the Amount of: ");
      console.write(moneyText(check.amount));
      break;
    }
    console.write("Enter the Amount for this Check: ");
    check.amount = promptAmount(console, session.bookingTotals(AmountEffect::Subtracts));
  }
  console.place(11, 20);
  console.write("From the ");
  console.write(session.accountName(check.accountCode));
  console.write(" Account");
  console.place(15, 15);
  console.write("Is That Correct? <Y/N> ");
  if (!isYes(waitForKey(console))) {
    return CheckStep::PayeeList;
  }
  if (!fitsRegisterFile(check.accountCode)) {
    timedMessage(console, 17, 15, AccountCodeRefusal, AccountCodeRefusalPause);
    return CheckStep::PayeeList;
  }
  return CheckStep::WriteCheck;
}

}  // namespace tally
