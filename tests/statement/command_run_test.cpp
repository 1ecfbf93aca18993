// A failure ends the statement command with one line on the standard error, named for the
// command unless the folder claim's own refusal names the program already.
#include "statement/command_run.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "statement/formats/read_error.h"

namespace {

using tally::Error;
using tally::statement::failedRun;
using tally::statement::ReadError;

TEST(FailedRun, SaysOneLineAndWritesNothing) {
  struct Case {
    Error error;
    std::string line;
  };
  const Case cases[] = {
      {Error::refused("tallymate: another tallymate works in this folder"),
       "tallymate: another tallymate works in this folder\n"},
      {Error::refused("not all written; start tallymate here or run this again to finish"),
       "tallymate statement: not all written; start tallymate here or run this again to "
       "finish\n"},
      // A statement whose name looks like the program's is still the command's failure.
      {ReadError("tallymate: x.ofx", 3, "no date"),
       "tallymate statement: tallymate: x.ofx, line 3: no date\n"},
      {Error::unreadable("checkreg cannot be read: permission denied: nothing is written"),
       "tallymate statement: checkreg cannot be read: permission denied: nothing is written\n"},
  };
  for (const Case& c : cases) {
    const auto run = failedRun(c.error);
    EXPECT_EQ(run.messages, c.line);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.applied);
    EXPECT_FALSE(run.report.has_value());
  }
}

}  // namespace
