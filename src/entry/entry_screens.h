// Entering transactions: checks, deposits, automatic withdrawals and the account help screen.
#pragma once

#include "console/console.h"
#include "session/screen.h"
#include "session/session.h"

namespace tally {

Screen enterChecks(Session& session, Console& console);
Screen accountHelp(Session& session, Console& console);
Screen enterDeposits(Session& session, Console& console);
Screen enterWithdrawals(Session& session, Console& console);
// Books the withdrawal held in the session, then asks for the next one.
Screen withdrawalStore(Session& session, Console& console);

}  // namespace tally
