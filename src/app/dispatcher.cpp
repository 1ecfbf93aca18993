#include "app/dispatcher.h"

#include "checks/check_screens.h"
#include "entry/entry_screens.h"
#include "listings/listing_screens.h"
#include "reconcile/reconcile_screens.h"
#include "app/main_screens.h"
#include "summary/summary_screens.h"

namespace tally {

namespace {

Screen exitScreen(Session&, Console&) {
  return Screen::Exit;
}

}  // namespace

// No default: a screen added to the enumeration without a function here fails to compile.
#pragma GCC diagnostic error "-Wswitch"
ScreenFunction screenFunction(Screen screen) {
  switch (screen) {
    case Screen::Startup:
      return startup;
    case Screen::MainMenu:
      return mainMenu;
    case Screen::ManualFileOutput:
      return manualFileOutput;
    case Screen::EndSession:
      return endSession;
    case Screen::EnterChecks:
      return enterChecks;
    case Screen::AccountHelp:
      return accountHelp;
    case Screen::EnterDeposits:
      return enterDeposits;
    case Screen::EnterWithdrawals:
      return enterWithdrawals;
    case Screen::WithdrawalStore:
      return withdrawalStore;
    case Screen::ListAccount:
      return listAccount;
    case Screen::PrintAccount:
      return printAccount;
    case Screen::SortCheckFile:
      return sortCheckFile;
    case Screen::RectifyMenu:
      return rectifyMenu;
    case Screen::RemoveReturned:
      return removeReturned;
    case Screen::BalanceStatement:
      return balanceStatement;
    case Screen::OutputArchive:
      return outputArchive;
    case Screen::SummaryMenu:
      return summaryMenu;
    case Screen::SummaryByAccount:
      return summaryByAccount;
    case Screen::LocateChecks:
      return locateChecks;
    case Screen::CheckPrinter:
      return checkPrinter;
    case Screen::Exit:
      return exitScreen;
  }
  // Only a value outside the enumeration comes here.
  return exitScreen;
}

void runSession(Session& session, Console& console, Screen first) {
  Screen screen = first;
  while (screen != Screen::Exit) {
    screen = screenFunction(screen)(session, console);
  }
}

}  // namespace tally
