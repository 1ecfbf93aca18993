#include "support/session_fixture.h"

#include "session/dispatcher.h"
#include "support/screen_asserts.h"

namespace tally::test {

SessionParts::SessionParts(FileLayer& fileLayer) : session{fileLayer, printer, clock} {
  console.recordPauses(true);
}

Screen SessionParts::runOne(Screen screen) {
  return screenFunction(screen)(session, console);
}

Screen SessionParts::runUntilKeysEnd(Screen first) {
  Screen screen = first;
  try {
    while (screen != Screen::Exit) {
      screen = screenFunction(screen)(session, console);
    }
  } catch (const ScriptEnded&) {
  }
  return screen;
}

RegisterEntry& SessionParts::addEntry(float docNumber, float accountCode, float amount,
                                      std::string payee) {
  ++session.entryCount;
  RegisterEntry& entry = session.current();
  entry = RegisterEntry{docNumber, accountCode, amount, std::move(payee)};
  return entry;
}

std::string SessionParts::trimmedRow(int number) const {
  return test::trimmedRow(console.grid(), number);
}

}  // namespace tally::test
