#include "reconcile/reconcile_screens.h"

namespace tally {

Screen rectifyMenu(Session&, Console&) { return Screen::MainMenu; }
Screen removeReturned(Session&, Console&) { return Screen::MainMenu; }
Screen balanceStatement(Session&, Console&) { return Screen::MainMenu; }
Screen outputArchive(Session&, Console&) { return Screen::MainMenu; }

}  // namespace tally
