// Values of the check printer kept for the rest of the run.
#pragma once

#include <string>

#include "core/register_model.h"

namespace tally {

struct CheckState {
  float nextCheckNumber = 0;
  std::string checkRunDate;
  AutoPayee currentCheck;
  std::string payeeChoice;
  std::string amountWords;
};

}  // namespace tally
