// A month of work typed into the virtual console: checks, deposits, withdrawals, printed
// checks, the listing, the reconciliation with a detour, the archive and both summaries.
#pragma once

#include <string>

#include "console/virtual_console.h"
#include "session/session.h"
#include "support/memory_file_layer.h"

namespace tally::test {

// account.dat, autochk.dat and accthelp.mnu of the examples folder (no register).
void addExampleFiles(MemoryFileLayer& files);
// Appends `count` checks to the register.
void fillRegister(Session& session, int count);

// The keys of start-up (any key, "n" at the bold question).
void typeStartup(VirtualConsole& console);
// The keys of one month, from the main menu back to the main menu, on a register that is
// empty when the month begins. `month` counts from 0; the first month also gives the check
// printer its first check number. Returns the archive name the month writes.
std::string typeMonth(VirtualConsole& console, int month);
// Start-up, one month, and E.
void typeMonthOfWork(VirtualConsole& console);

}  // namespace tally::test
