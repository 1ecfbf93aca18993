// The register on the screen and on the printer, and sorting the register file.
#pragma once

#include "console/console.h"
#include "session/screen.h"
#include "session/session.h"

namespace tally {

Screen listAccount(Session& session, Console& console);
Screen printAccount(Session& session, Console& console);
Screen sortCheckFile(Session& session, Console& console);

}  // namespace tally
