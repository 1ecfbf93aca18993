#include "summary/summary_screens.h"

namespace tally {

Screen summaryMenu(Session&, Console&) { return Screen::MainMenu; }
Screen summaryByAccount(Session&, Console&) { return Screen::MainMenu; }
Screen locateChecks(Session&, Console&) { return Screen::MainMenu; }

}  // namespace tally
