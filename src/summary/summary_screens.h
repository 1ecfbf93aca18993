// Reading a monthly archive: sums by account and the documents of one account.
#pragma once

#include "console/console.h"
#include "session/screen.h"
#include "session/session.h"

namespace tally {

Screen summaryMenu(Session& session, Console& console);
Screen summaryByAccount(Session& session, Console& console);
Screen locateChecks(Session& session, Console& console);

}  // namespace tally
