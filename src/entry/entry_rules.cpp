#include "entry/entry_rules.h"

#include "core/numbers.h"
#include "ui/screen_ops.h"

namespace tally {

float accountCodeValue(std::string_view accountInput) {
  return toSingle(numericValue(accountInput));
}

bool documentNumberInUse(const Session& session, float docNumber) {
  for (int index = 1; index < session.entryCount; ++index) {
    if (session.Register[static_cast<std::size_t>(index)].docNumber == docNumber) {
      return true;
    }
  }
  return false;
}

bool refuseWhenRegisterFull(const Session& session, Console& console) {
  if (!session.registerFull()) {
    return false;
  }
  timedMessage(console, 22, 10, RegisterFullMessage, RegisterFullPause);
  return true;
}

}  // namespace tally
