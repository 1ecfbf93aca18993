// The spine of the program: start-up, the main menu, Manual File Output and the end.
#pragma once

#include "console/console.h"
#include "session/screen.h"
#include "session/session.h"

namespace tally {

// Title screen, the data files, the bold-printing question.
Screen startup(Session& session, Console& console);
Screen mainMenu(Session& session, Console& console);
// Saves and goes back to the main menu; a save that fails is said by a timed message.
Screen manualFileOutput(Session& session, Console& console);
// Saves and ends the program; when the save fails, asks first whether to end without it and
// otherwise goes back to the main menu, so that the session's work is not lost unseen.
Screen endSession(Session& session, Console& console);

}  // namespace tally
