#include "entry/entry_screens.h"

namespace tally {

Screen enterChecks(Session&, Console&) { return Screen::MainMenu; }
Screen accountHelp(Session&, Console&) { return Screen::MainMenu; }
Screen enterDeposits(Session&, Console&) { return Screen::MainMenu; }
Screen enterWithdrawals(Session&, Console&) { return Screen::MainMenu; }
Screen withdrawalStore(Session&, Console&) { return Screen::MainMenu; }

}  // namespace tally
