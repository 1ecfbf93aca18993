// The answers that take the Automatic Check Printer from its start to one of its steps, so
// that a test types only what it is about.
#pragma once

#include <string_view>

#include "support/session_fixture.h"

namespace tally::test {

enum class CheckRunStep {
  // The first check number is answered (when the printer still asks it): the run date is asked.
  RunDate,
  // The run date is answered too: the payee list waits for a choice.
  PayeeList,
  // The payee list is answered with `choice`.
  PayeeChosen,
};

// Types the first check number 101 (only while the session has none), the run date `date` and
// the payee list's `choice`, as far as `step` needs.
void typeCheckRunTo(SessionParts& f, CheckRunStep step, std::string_view choice = "1",
                    std::string_view date = "Jan 31");

}  // namespace tally::test
