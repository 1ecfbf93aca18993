#include "entry/entry_rules.h"

#include <algorithm>

#include "core/amounts.h"
#include "core/typed_answers.h"
#include "ui/screen_messages.h"
#include "ui/screen_ops.h"

namespace tally {

float accountCodeValue(std::string_view accountInput) {
  return toSingle(numericValue(accountInput));
}

bool documentNumberInUse(const Session& session, float docNumber) {
  const auto earlier = session.Register.entries().first(
      static_cast<std::size_t>(std::max(session.Register.entryCount() - 1, 0)));
  return std::ranges::any_of(
      earlier, [docNumber](const RegisterEntry& entry) { return entry.docNumber == docNumber; });
}

bool refuseWhenRegisterFull(const Session& session, Console& console) {
  if (!session.Register.full()) {
    return false;
  }
  timedMessage(console, 22, 10, RegisterFullMessage, RegisterFullPause);
  return true;
}

}  // namespace tally
