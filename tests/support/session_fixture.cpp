#include "support/session_fixture.h"

#include "session/dispatcher.h"
#include "support/screen_asserts.h"

namespace tally::test {

Screen SessionFixture::runOne(Screen screen) {
  return screenFunction(screen)(session, console);
}

Screen SessionFixture::runUntilKeysEnd(Screen first) {
  Screen screen = first;
  try {
    while (screen != Screen::Exit) {
      screen = screenFunction(screen)(session, console);
    }
  } catch (const ScriptEnded&) {
  }
  return screen;
}

RegisterEntry& SessionFixture::addEntry(float docNumber, float accountCode, float amount,
                                        std::string payee) {
  ++session.entryCount;
  RegisterEntry& entry = session.current();
  entry = RegisterEntry{docNumber, accountCode, amount, std::move(payee)};
  return entry;
}

std::string SessionFixture::trimmedRow(int number) const {
  return test::trimmedRow(console.grid(), number);
}

}  // namespace tally::test
