// What the entry screens hand on to the account help screen and the withdrawal store step.
#pragma once

namespace tally {

struct EntryState {
  // True while the withdrawal screen has handed the account question to the help screen,
  // until the store step has booked that withdrawal.
  bool withdrawalHelp = false;
  // The withdrawal being entered, held until the store step books it.
  float withdrawalDate = 0;
  float withdrawalAmount = 0;
};

}  // namespace tally
