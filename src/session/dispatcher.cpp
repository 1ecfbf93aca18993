#include "session/dispatcher.h"

#include <array>

#include "checks/check_screens.h"
#include "entry/entry_screens.h"
#include "listings/listing_screens.h"
#include "reconcile/reconcile_screens.h"
#include "session/session_screens.h"
#include "summary/summary_screens.h"

namespace tally {

namespace {

Screen exitScreen(Session&, Console&) {
  return Screen::Exit;
}

// In the order of the Screen enumeration.
constexpr std::array<ScreenFunction, static_cast<std::size_t>(Screen::Exit) + 1> Screens = {
    startup,       mainMenu,      manualFileOutput, endSession,      enterChecks,
    accountHelp,   enterDeposits, enterWithdrawals, withdrawalStore, listAccount,
    printAccount,  sortCheckFile, rectifyMenu,      removeReturned,  balanceStatement,
    outputArchive, summaryMenu,   summaryByAccount, locateChecks,    checkPrinter,
    exitScreen,
};

}  // namespace

ScreenFunction screenFunction(Screen screen) {
  return Screens[static_cast<std::size_t>(screen)];
}

void runSession(Session& session, Console& console, Screen first) {
  Screen screen = first;
  while (screen != Screen::Exit) {
    screen = screenFunction(screen)(session, console);
  }
}

}  // namespace tally
