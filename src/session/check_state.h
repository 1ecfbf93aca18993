// What the check printer keeps for the rest of the run, also when the user leaves it.
#pragma once

#include <string>

namespace tally {

struct CheckState {
  // The number of the next check form in the printer; asked while it is 0.
  float nextCheckNumber = 0;
  std::string checkRunDate;
};

}  // namespace tally
