#include "support/check_run.h"

namespace tally::test {

void typeCheckRunTo(SessionParts& f, CheckRunStep step, std::string_view choice,
                    std::string_view date) {
  if (f.session.checks.nextCheckNumber == 0) {
    f.console.typeLine("101");
  }
  if (step == CheckRunStep::RunDate) {
    return;
  }
  f.console.typeLine(date);
  if (step == CheckRunStep::PayeeChosen) {
    f.console.typeLine(choice);
  }
}

}  // namespace tally::test
