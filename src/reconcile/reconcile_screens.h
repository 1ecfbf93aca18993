// The monthly reconciliation with the bank statement.
#pragma once

#include "console/console.h"
#include "session/screen.h"
#include "session/session.h"

namespace tally {

Screen rectifyMenu(Session& session, Console& console);
Screen removeReturned(Session& session, Console& console);
Screen balanceStatement(Session& session, Console& console);
Screen outputArchive(Session& session, Console& console);

}  // namespace tally
