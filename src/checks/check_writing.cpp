// The check printer's writing of a check: booked, then printed; back to the payee list.
#include <cstddef>
#include <optional>
#include <string>

#include "checks/amount_in_words.h"
#include "checks/check_form.h"
#include "checks/check_printer_steps.h"
#include "core/number_formats.h"
#include "devices/printer.h"
#include "ui/screen_messages.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

// The register keeps the payee of a printed check to this length.
constexpr std::size_t BookedPayeeLength = 20;

void refuseWords(Console& console) {
  console.beep();
  writeAt(console, 10, 15, " Written Amount Exceeds Allowable Length ", palette::Alert);
  writeAt(console, 12, 20, " Check Will NOT Be Written ", palette::Alert);
  timedPause(console, 3);
}

// The check is booked before it is printed: a printer that fails loses paper, not the entry.
void bookCheck(Session& session, const AutoPayee& check) {
  session.Register.append(RegisterEntry{session.checks.nextCheckNumber, check.accountCode,
                                        check.amount, check.name.substr(0, BookedPayeeLength)});
  session.balance -= check.amount;
}

}  // namespace

CheckStep writeCheck(Session& session, Console& console, const AutoPayee& check) {
  CheckState& checks = session.checks;
  drawCheckPrinterTitle(console);
  console.place(7, 10);
  console.write("Writing Check Number ");
  console.write(formatNumber("####", checks.nextCheckNumber));
  console.write(" to ");
  console.write(check.name);

  // An amount that cannot be put into words is refused as one whose words are too long.
  const std::optional<std::string> words = amountInWords(check.amount);
  if (!words || words->size() > MaxAmountWordsLength) {
    refuseWords(console);
    return CheckStep::PayeeList;
  }
  if (session.Register.full()) {
    timedMessage(console, 10, 15, RegisterFullMessage, RegisterFullPause);
    return CheckStep::PayeeList;
  }
  bookCheck(session, check);
  printCheckForm(session.printer, check, checks.checkRunDate, *words, session.boldChecks);
  checks.nextCheckNumber += 1;
  timedPause(console, 1);
  return CheckStep::PayeeList;
}

}  // namespace tally
