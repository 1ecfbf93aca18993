#include "support/session_fixture.h"

#include "app/dispatcher.h"
#include "support/screen_asserts.h"

namespace tally::test {

Screen runUntilKeysEnd(Session& session, Console& console, Screen first,
                       const std::function<void(Screen)>& beforeEachScreen) {
  Screen screen = first;
  try {
    while (screen != Screen::Exit) {
      if (beforeEachScreen) {
        beforeEachScreen(screen);
      }
      screen = screenFunction(screen)(session, console);
    }
  } catch (const ScriptEnded&) {
  }
  return screen;
}

SessionParts::SessionParts(FileLayer& fileLayer) : SessionParts(fileLayer, printerSink) {}

SessionParts::SessionParts(FileLayer& fileLayer, PrinterSink& sink)
    : printer{sink}, session{fileLayer, printer, clock} {
  console.recordPauses(true);
}

Screen SessionParts::runOne(Screen screen) {
  return screenFunction(screen)(session, console);
}

Screen SessionParts::runUntilKeysEnd(Screen first,
                                     const std::function<void(Screen)>& beforeEachScreen) {
  return test::runUntilKeysEnd(session, console, first, beforeEachScreen);
}

RegisterEntry& SessionParts::addEntry(float docNumber, float accountCode, float amount,
                                      std::string payee) {
  return session.Register.append(RegisterEntry{docNumber, accountCode, amount, std::move(payee)});
}

std::string SessionParts::trimmedRow(int number) const {
  return test::trimmedRow(console.grid(), number);
}

}  // namespace tally::test
