// The check printer's writing of a check: booked, then printed; back to the payee list.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// The room from the reason's column to the edge of the screen.
constexpr std::size_t RefusalWidth = 80 - 15 + 1;

void refuseCheck(Console& console, std::string_view reason) {
  console.beep();
  writeAt(console, 10, 15, reason.substr(0, RefusalWidth), palette::Alert);
  writeAt(console, 12, 20, " Check Will NOT Be Written ", palette::Alert);
  timedPause(console, 3);
}

void refuseWords(Console& console) {
  refuseCheck(console, " Written Amount Exceeds Allowable Length ");
}

CheckContent contentOf(const Session& session, const AutoPayee& check, std::string words) {
  return CheckContent{session.checks.nextCheckNumber,
                      session.checks.checkRunDate,
                      check.name,
                      check.address,
                      check.cityStateZip,
                      check.memo,
                      check.amount,
                      std::move(words),
                      session.accountName(check.accountCode)};
}

// The check is booked before it is printed: a printer that fails loses paper, not the entry.
void bookCheck(Session& session, const AutoPayee& check) {
  session.Register.append(RegisterEntry{session.checks.nextCheckNumber, check.accountCode,
                                        check.amount, check.name.substr(0, BookedPayeeLength)});
  session.balance -= check.amount;
}

}  // namespace

CheckStep writeCheck(Session& session, Console& console, const AutoPayee& check,
                     CheckDestination destination) {
  CheckState& checks = session.checks;
  drawCheckPrinterTitle(console);
  console.place(7, 10);
  console.write("Writing Check Number ");
  console.write(formatNumber("####", checks.nextCheckNumber));
  console.write(" to ");
  console.write(check.name);

  // Until the sheets' setup is mended no check can be printed, so none is booked.
  if (destination.problem != nullptr) {
    refuseCheck(console, " " + problemText(*destination.problem) + " ");
    return CheckStep::PayeeList;
  }
  // An amount that cannot be put into words is refused as one whose words are too long; on a
  // sheet the words only have to fit their field.
  const std::optional<std::string> words = amountInWords(check.amount);
  const bool fits =
      words && (destination.sheets != nullptr ? destination.sheets->wordsFit(*words)
                                              : words->size() <= MaxAmountWordsLength);
  if (!fits) {
    refuseWords(console);
    return CheckStep::PayeeList;
  }
  if (session.Register.full()) {
    timedMessage(console, 10, 15, RegisterFullMessage, RegisterFullPause);
    return CheckStep::PayeeList;
  }
  bookCheck(session, check);
  bool printed = true;
  if (destination.sheets != nullptr) {
    printed = destination.sheets->add(contentOf(session, check, *words));
  } else {
    printCheckForm(session.printer, check, checks.checkRunDate, *words, session.boldChecks);
  }
  checks.nextCheckNumber += 1;
  if (printed) {
    timedPause(console, 1);
  } else {
    // The check stays booked: only its sheet is lost, and the user must know it.
    timedMessage(console, 22, 10, PrintJobLostMessage, PrintJobLostPause);
  }
  return CheckStep::PayeeList;
}

}  // namespace tally
