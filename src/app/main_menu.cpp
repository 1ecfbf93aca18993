// The main menu, Manual File Output and E: a choice opens its screen; E ends the session.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "app/main_screens.h"
#include "base/cp437_literal.h"
#include "core/typed_answers.h"
#include "ui/screen_messages.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::array<std::string_view, 11> MenuBox = {
    "             ╔═════════════════════════╗              "_cp437,
    "             ║   TALLYMATE MAIN MENU   ║              "_cp437,
    "╔════════════╩═════════════════════════╩════════════╗ "_cp437,
    "║                                                   ║ "_cp437,
    "║  1. Enter Checks           6. Rectify Statement   ║ "_cp437,
    "║  2. Enter Deposits         7. Summarize Returns   ║ "_cp437,
    "║  3. Enter Withdrawals      8. Write Auto Checks   ║ "_cp437,
    "║  4. List/Print Account     9. Manual File Output  ║ "_cp437,
    "║  5. Sort Check File        E. END This Session    ║ "_cp437,
    "║                                                   ║ "_cp437,
    "╚═══════════════════════════════════════════════════╝ "_cp437,
};

constexpr std::array<Screen, 10> Choices = {
    Screen::MainMenu,     Screen::EnterChecks,      Screen::EnterDeposits, Screen::EnterWithdrawals,
    Screen::ListAccount,  Screen::SortCheckFile,    Screen::RectifyMenu,   Screen::SummaryMenu,
    Screen::CheckPrinter, Screen::ManualFileOutput,
};

// Ending the program with a save that failed, or one that could not put every file in place,
// would lose the session's work without a word.
constexpr std::string_view NotSavedQuestion = " Files NOT Saved!  END Anyway? <Y/N> ";

bool endWithoutSaving(Console& console) {
  console.beep();
  writeAt(console, NotSavedRow, NotSavedColumn, NotSavedQuestion, palette::Alert);
  return isYes(waitForKey(console));
}

void drawMenu(Console& console) {
  drawMenuScreen(console, 14, MenuBox, Colour{colours::White, colours::Black}, 15, 10);
}

}  // namespace

Screen mainMenu(Session&, Console& console) {
  while (true) {
    drawMenu(console);
    const std::string keyPressed = waitForKey(console);
    const double choice = std::nearbyint(numericValue(keyPressed));
    if (choice >= 1 && choice <= 9) {
      return Choices[static_cast<std::size_t>(choice)];
    }
    if (keyPressed == "E") {
      return Screen::EndSession;
    }
  }
}

Screen manualFileOutput(Session& session, Console& console) {
  if (saveRegisterFiles(session) != CommitResult::Done) {
    timedMessage(console, NotSavedRow, NotSavedColumn, NotSavedMessage, NotSavedPause);
  }
  return Screen::MainMenu;
}

Screen endSession(Session& session, Console& console) {
  if (saveRegisterFiles(session) != CommitResult::Done && !endWithoutSaving(console)) {
    return Screen::MainMenu;
  }
  console.setColor(palette::Normal);
  console.clear();
  return Screen::Exit;
}

}  // namespace tally
