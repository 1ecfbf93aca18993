// The check printer.
#pragma once

#include "console/console.h"
#include "session/screen.h"
#include "session/session.h"

namespace tally {

Screen checkPrinter(Session& session, Console& console);

}  // namespace tally
