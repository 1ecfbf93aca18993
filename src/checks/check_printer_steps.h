// The steps of the check printer screen, each run by the screen's own loop.
#pragma once

#include "checks/check_sheets.h"
#include "checks/setup_problem.h"
#include "console/console.h"
#include "devices/command_runner.h"
#include "session/screen.h"
#include "session/session.h"

namespace tally {

enum class CheckStep {
  FirstNumber,  // ask the number of the first check form while it is 0
  RunDate,      // ask the date printed on the checks of this run
  PayeeList,    // list the 40 payees and take a choice
  OtherPayee,   // type a payee that is not in the list
  Confirmation,
  WriteCheck,  // book and print the confirmed check
  Leave,
};

// Where the run's checks go: onto the continuous forms of the line printer when neither is
// given; onto sheets of check stock; or nowhere, while the setup of the sheets has a problem.
struct CheckDestination {
  const SetupProblem* problem = nullptr;
  CheckSheets* sheets = nullptr;
};

// The check printer with the spooler that prints its sheets.
Screen runCheckPrinter(Session& session, Console& console, CommandRunner& spooler);

// The screen header and the check printer's title; the normal colour afterwards.
void drawCheckPrinterTitle(Console& console);

CheckStep askFirstCheckNumber(Session& session, Console& console);
CheckStep askRunDate(Session& session, Console& console);
CheckStep choosePayee(Session& session, Console& console, AutoPayee& check);
CheckStep typeOtherPayee(Session& session, Console& console, AutoPayee& check);
CheckStep confirmCheck(Session& session, Console& console, AutoPayee& check);
CheckStep writeCheck(Session& session, Console& console, const AutoPayee& check,
                     CheckDestination destination);
// Ends the run's print job or its last sheet; one not printed whole is said on the screen.
void leaveCheckPrinter(Session& session, Console& console, CheckDestination destination);

}  // namespace tally
