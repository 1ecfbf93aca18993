// Values of the entry screens that live on between screens.
#pragma once

#include <string>

namespace tally {

struct EntryState {
  // What was typed in the account field of an entry screen.
  std::string accountInput;
  // 1 while the withdrawal screen has handed the account question to the help screen.
  int withdrawalHelp = 0;
  // The withdrawal being entered, held until the store step books it.
  float withdrawalDate = 0;
  float withdrawalAmount = 0;
};

}  // namespace tally
