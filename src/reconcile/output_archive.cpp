// Output Archive File: the cleared entries moved to the month's archive; back to the Rectify menu.
#include <string>
#include <string_view>

#include "reconcile/archive_file.h"
#include "reconcile/reconcile_screens.h"
#include "ui/screen_messages.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::string_view ArchiveFailedMessage = " Archive NOT Written - Register Unchanged ";
constexpr double ArchiveFailedPause = 3;

// There is no way out of this question but a four-character answer.
std::string askMonthYear(Console& console) {
  while (true) {
    screenHeader(console);
    console.place(10, 10);
    console.write("Enter the MONTH and YEAR of this ");
    console.write("statement: <mmyy> ");
    std::string answer = lineInput(console);
    if (isMonthYear(answer)) {
      return answer;
    }
    console.beep();
    writeAt(console, 15, 25, " Improper Format!!  Use MMYY ",
            Colour{colours::Black, colours::Grey});
    timedPause(console, 2);
  }
}

}  // namespace

Screen outputArchive(Session& session, Console& console) {
  const std::string name = archiveName(askMonthYear(console));
  screenHeader(console);
  writeAt(console, 10, 22, " Calculating Cancelled Transactions ", palette::Hint);
  writeAt(console, 11, 27, " and Writing Archive File ", palette::Hint);
  switch (archiveClearedEntries(session, name)) {
    case CommitResult::Done:
      break;
    case CommitResult::Refused:
      timedMessage(console, 15, 25, ArchiveFailedMessage, ArchiveFailedPause);
      break;
    case CommitResult::Pending:
      // The archived entries have left the register, but not every file is in place yet.
      timedMessage(console, NotSavedRow, NotSavedColumn, NotSavedMessage, NotSavedPause);
      break;
  }
  return Screen::RectifyMenu;
}

}  // namespace tally
