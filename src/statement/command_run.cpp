// The run a failure of the statement command ends: its one line for the standard error.
#include "statement/command_run.h"

namespace tally::statement {

StatementRun failedRun(const Error& error) {
  StatementRun run;
  const bool namesTheProgram =
      error.kind() == Error::Kind::Refused && error.message().starts_with("tallymate: ");
  run.messages = namesTheProgram ? error.message() + "\n"
                                 : std::string(CommandPrefix) + error.message() + "\n";
  return run;
}

}  // namespace tally::statement
