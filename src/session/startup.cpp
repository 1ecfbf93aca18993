#include "console/screen_ops.h"
#include "files/file_commit.h"
#include "files/register_files.h"
#include "session/session_screens.h"

namespace tally {

namespace {

void titleScreen(Console& console) {
  console.setColor(palette::Normal);
  console.clear();
  console.setColor(Colour{colours::LightMagenta, colours::Black});
  console.place(1, 35);
  console.writeLine("TALLYMATE");
  console.place(2, 30);
  console.writeLine("Version 3.2 (Color)");
  writeAt(console, 24, 26, " PRESS ANY KEY TO CONTINUE ", palette::Alert);
}

void askBoldPrinting(Session& session, Console& console) {
  screenHeader(console);
  writeAt(console, 7, 10, " Do you want bold printing of Auto-Checks? <Y/N> ",
          Colour{colours::Red, colours::Black});
  session.keyPressed = waitForKey(console);
  session.boldChecks = isYes(session.keyPressed) ? "Y" : "N";
}

}  // namespace

Screen startup(Session& session, Console& console) {
  titleScreen(console);
  session.keyPressed = waitForKey(console);
  recoverInterruptedCommit(session.files);
  loadRegisterFiles(session);
  loadAutoPayees(session);
  loadAccountNames(session);
  askBoldPrinting(session, console);
  return Screen::MainMenu;
}

}  // namespace tally
