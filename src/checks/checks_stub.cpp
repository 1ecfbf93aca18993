#include "checks/check_screens.h"

namespace tally {

Screen checkPrinter(Session&, Console&) { return Screen::MainMenu; }

}  // namespace tally
