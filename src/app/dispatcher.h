// The one loop that runs the screens: each returns the next, so the stack stays flat however
// long a session runs.
#pragma once

#include "console/console.h"
#include "session/screen.h"
#include "session/session.h"

namespace tally {

using ScreenFunction = Screen (*)(Session&, Console&);

ScreenFunction screenFunction(Screen screen);
// Runs screens from `first` until one returns Screen::Exit.
void runSession(Session& session, Console& console, Screen first = Screen::Startup);

}  // namespace tally
