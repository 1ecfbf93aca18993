// Automatic Check Printer: its steps run in turn until X at the payee list goes to the main menu.
#include <optional>
#include <string>

#include "checks/check_printer_steps.h"
#include "checks/check_screens.h"
#include "checks/checks_config.h"
#include "devices/printer.h"
#include "ui/screen_messages.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::size_t ShortestRunDate = 5;  // "Jan 1"
constexpr std::size_t LongestRunDate = 6;   // "Jan 31"

std::string fourDigitYear(int year) {
  std::string text = std::to_string(year);
  if (text.size() < 4) {
    text.insert(0, 4 - text.size(), '0');
  }
  return text;
}

}  // namespace

void drawCheckPrinterTitle(Console& console) {
  screenHeader(console);
  screenTitle(console, 27, " Automatic Check Printer ");
}

CheckStep askFirstCheckNumber(Session& session, Console& console) {
  if (session.checks.nextCheckNumber == 0) {
    drawCheckPrinterTitle(console);
    writeAt(console, 7, 10, " Enter the First Check Number in the Printer:  ", palette::Label);
    session.checks.nextCheckNumber = promptNonZeroNumber(console);
  }
  return CheckStep::RunDate;
}

CheckStep askRunDate(Session& session, Console& console) {
  drawCheckPrinterTitle(console);
  writeAt(console, 7, 10, "Enter the Date for this Check Run <MMM DD>: ", palette::Label);
  std::string date = promptText(console);
  if (date.size() < ShortestRunDate || date.size() > LongestRunDate) {
    timedMessage(console, 10, 10, " You must use the MMM DD format, i.e.  Jan 31 ", 2);
    return CheckStep::FirstNumber;
  }
  session.checks.checkRunDate = date + ", " + fourDigitYear(session.clock.today().year);
  return CheckStep::PayeeList;
}

void leaveCheckPrinter(Session& session, Console& console, CheckDestination destination) {
  if (destination.sheets != nullptr) {
    if (!destination.sheets->finish()) {
      drawCheckPrinterTitle(console);
      timedMessage(console, 22, 10, PrintJobLostMessage, PrintJobLostPause);
    }
    return;
  }
  // A setup with a problem printed nothing.
  if (destination.problem != nullptr) {
    return;
  }
  // Each bold check switched double strike on; it stays on until the run ends here.
  if (session.boldChecks) {
    session.printer.doubleStrikeOff();
  }
  // The checks stay booked: only the paper is lost, and the user must know it.
  if (!session.printer.endJob()) {
    drawCheckPrinterTitle(console);
    timedMessage(console, 22, 10, PrintJobLostMessage, PrintJobLostPause);
  }
}

Screen checkPrinter(Session& session, Console& console) {
  // A signal that ends the program cuts the wait on lp short, as every wait on the printer.
  ProcessRunner spooler(session.printerWaits);
  return runCheckPrinter(session, console, spooler);
}

// The steps hand on to one another; the screen itself ends only by X at the payee list. The
// setup of the sheets is read as the screen is entered, so that a checks.conf mended meanwhile
// counts from the next run.
Screen runCheckPrinter(Session& session, Console& console, CommandRunner& spooler) {
  const ChecksSetup setup = readChecksSetup(session.files);
  std::optional<CheckSheets> sheets;
  if (setup.config) {
    sheets.emplace(*setup.config, session.boldChecks, session.files, spooler);
  }
  const CheckDestination destination{setup.problem ? &*setup.problem : nullptr,
                                     sheets ? &*sheets : nullptr};
  CheckStep step = CheckStep::FirstNumber;
  // The check being written, from the payee choice to the printed form.
  AutoPayee check;
  while (true) {
    switch (step) {
      case CheckStep::FirstNumber:
        step = askFirstCheckNumber(session, console);
        break;
      case CheckStep::RunDate:
        step = askRunDate(session, console);
        break;
      case CheckStep::PayeeList:
        step = choosePayee(session, console, check);
        break;
      case CheckStep::OtherPayee:
        step = typeOtherPayee(session, console, check);
        break;
      case CheckStep::Confirmation:
        step = confirmCheck(session, console, check);
        break;
      case CheckStep::WriteCheck:
        step = writeCheck(session, console, check, destination);
        break;
      case CheckStep::Leave:
        leaveCheckPrinter(session, console, destination);
        return Screen::MainMenu;
    }
  }
}

}  // namespace tally
