// The Rectify Statement menu: opens the reconciliation screens, or goes back to the main menu.
#include <array>
#include <cmath>
#include <string_view>

#include "base/cp437_literal.h"
#include "core/typed_answers.h"
#include "reconcile/reconcile_screens.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::array<std::string_view, 16> MenuBox = {
    "╔═════════════════════════╗ "_cp437, "║  RECTIFY STATEMENT MENU ║ "_cp437,
    "╠═════════════════════════╣ "_cp437, "║                         ║ "_cp437,
    "║  1. Remove Returned     ║ "_cp437, "║     Documents           ║ "_cp437,
    "║                         ║ "_cp437, "║  2. Balance Statement   ║ "_cp437,
    "║                         ║ "_cp437, "║  3. Print Account       ║ "_cp437,
    "║                         ║ "_cp437, "║  4. Output Archive File ║ "_cp437,
    "║                         ║ "_cp437, "║  0. RETURN to Main Menu ║ "_cp437,
    "║                         ║ "_cp437, "╚═════════════════════════╝ "_cp437,
};

constexpr int BoxColumn = 25;

void drawMenu(Console& console) {
  drawMenuScreen(console, BoxColumn, MenuBox, palette::Label, 22, 10);
}

}  // namespace

Screen rectifyMenu(Session& session, Console& console) {
  session.returnContext = ReturnContext::MainMenu;
  drawMenu(console);
  const double choice = std::nearbyint(numericValue(waitForKey(console)));
  if (choice == 1) {
    return Screen::RemoveReturned;
  }
  if (choice == 2) {
    return Screen::BalanceStatement;
  }
  if (choice == 3) {
    session.returnContext = ReturnContext::RectifyPrint;
    return Screen::PrintAccount;
  }
  if (choice == 4) {
    return Screen::OutputArchive;
  }
  return Screen::MainMenu;
}

}  // namespace tally
