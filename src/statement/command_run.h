// What one run of the statement command comes to: its exit status, whether it wrote, and the
// texts for the standard output and the standard error.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace tally::statement {

inline constexpr std::string_view CommandPrefix = "tallymate statement: ";

struct StatementRun {
  // 0 all settled, 3 rows left for the user, 1 an error (nothing written).
  int status = 1;
  // --apply wrote checkreg, balance and statement.seen.
  bool applied = false;
  // The report, for the standard output.
  std::string report;
  // Warnings and errors, for the standard error.
  std::string messages;
};

// The run that a failure ends, with nothing written: status 1 and its line (which names the
// program already when it is the folder claim's own refusal).
StatementRun failedRun(const Error& error);

}  // namespace tally::statement
