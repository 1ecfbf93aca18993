// Reading one monthly archive into the tables of the Return Summary screens.
#pragma once

#include <string_view>

#include "session/summary_state.h"

namespace tally {

// Empties the account totals and the found tables and sets nextFoundSlot to 1, so that
// every scan starts afresh.
void clearScanTables(SummaryState& state);

// Works through the records of an archive file in file order according to the menu's
// choice: 1 adds each amount to the total of its account code (a code outside 0 to 50 is
// left out), 2 collects the documents of selectedAccount (those beyond the table's 200 slots
// are left out), any other choice reads the records only. Returns false when a record runs
// past the end of the file; the tables then hold what was read before it.
bool scanArchive(SummaryState& state, int summaryChoice, std::string_view contents);

}  // namespace tally
