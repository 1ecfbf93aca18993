#include "listings/listing_screens.h"

namespace tally {

Screen listAccount(Session&, Console&) { return Screen::MainMenu; }
Screen printAccount(Session&, Console&) { return Screen::MainMenu; }
Screen sortCheckFile(Session&, Console&) { return Screen::MainMenu; }

}  // namespace tally
