// How the statement command ends on a failure: nothing written, a line on the standard error.
#pragma once

#include <string>
#include <string_view>

#include "statement/command_run.h"

namespace tally::statement {

inline constexpr std::string_view CommandPrefix = "tallymate statement: ";

// A failure that ends the command with nothing written: the line for the standard error.
struct Refusal {
  std::string message;
};

// The run that a refusal ends: status 1 and its line (which names the program already when it
// is the folder claim's own).
StatementRun refused(const Refusal& refusal);

}  // namespace tally::statement
