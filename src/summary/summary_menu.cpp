// The Return Summary menu: reads a month's archive for one of its two screens, or leaves.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "base/cp437_literal.h"
#include "core/typed_answers.h"
#include "files/archive_name.h"
#include "files/file_layer.h"
#include "summary/archive_scan.h"
#include "summary/summary_questions.h"
#include "summary/summary_screens.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::array<std::string_view, 12> MenuBox = {
    "╔═════════════════════════╗ "_cp437, "║   RETURN SUMMARY MENU   ║ "_cp437,
    "╠═════════════════════════╣ "_cp437, "║                         ║ "_cp437,
    "║  1. Summary by Account  ║ "_cp437, "║                         ║ "_cp437,
    "║  2. Locate Checks for   ║ "_cp437, "║     Selected Account    ║ "_cp437,
    "║                         ║ "_cp437, "║  0. RETURN to Main Menu ║ "_cp437,
    "║                         ║ "_cp437, "╚═════════════════════════╝ "_cp437,
};

constexpr int BoxColumn = 25;

void drawMenu(Console& console) {
  drawMenuScreen(console, BoxColumn, MenuBox, palette::Label, 20, 15);
}

// A digit key gives its digit, every other key 0.
int choiceOf(std::string_view key) {
  const double value = std::nearbyint(numericValue(key));
  return value >= 0 && value <= 9 ? static_cast<int>(value) : 0;
}

// The message stands below the month question, which stays on the screen.
void reportUnavailableArchive(Session& session, Console& console) {
  console.place(20, 19);
  console.beep();
  console.setColor(palette::Alert);
  console.write(" That File, ");
  console.write(session.summary.summaryFileName);
  console.write(" is NOT ");
  console.write("Available ");
  console.endLine();
  console.setColor(palette::Normal);
  writeAt(console, 22, 10, " Press Any Key to CONTINUE ", palette::Hint);
  waitForKey(console);
}

}  // namespace

Screen summaryMenu(Session& session, Console& console) {
  SummaryState& summary = session.summary;
  while (true) {
    summary.archiveOpenFlag = true;
    clearScanTables(summary);
    drawMenu(console);
    const int summaryChoice = choiceOf(waitForKey(console));
    if (summaryChoice == 0) {
      summary.archiveOpenFlag = false;
      return Screen::MainMenu;
    }
    if (summaryChoice == 2) {
      summary.selectedAccount = askSelectedAccount(console);
    }
    const std::optional<std::string> monthYear = askMonthYear(console);
    if (!monthYear) {
      continue;
    }
    summary.summaryFileName = archiveName(*monthYear);
    // The whole file is read at once, so nothing stays open when the scan fails.
    const FileRead archive = session.files.read(summary.summaryFileName);
    if (!archive.found() || !scanArchive(summary, summaryChoice, archive.contents())) {
      // While the Return Summary screens are open, a failed read is an unavailable archive.
      if (summary.archiveOpenFlag) {
        reportUnavailableArchive(session, console);
      }
      continue;
    }
    if (summaryChoice == 1) {
      return Screen::SummaryByAccount;
    }
    if (summaryChoice == 2) {
      return Screen::LocateChecks;
    }
    summary.archiveOpenFlag = false;
  }
}

}  // namespace tally
