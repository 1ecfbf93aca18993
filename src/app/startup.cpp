#include <string>

#include "app/main_screens.h"
#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "ui/screen_ops.h"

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

std::string troubleText(FileTrouble trouble) {
  switch (trouble) {
    case FileTrouble::PermissionDenied:
      return "permission denied";
    case FileTrouble::IsAFolder:
      return "it is a folder";
    case FileTrouble::NotARegularFile:
      return "not a regular file";
    case FileTrouble::TooLarge:
      return "larger than " + std::to_string(MaxReadableMegabytes) + " MB";
    case FileTrouble::TooManyEntries:
    case FileTrouble::CannotBeRead:
      break;
  }
  return "a read error";
}

std::string noticeLine(const UnreadableFile& file) {
  if (file.trouble == FileTrouble::TooManyEntries) {
    return " " + file.name + " holds " + std::to_string(file.records) +
           " entries; the register holds at most " + std::to_string(MaxEntries) + " ";
  }
  return " " + file.name + " cannot be read: " + troubleText(file.trouble) + " ";
}

// A data file that is there but cannot be used is never written over, so the session's work
// cannot be saved: said once, before any work is done.
void unreadableFilesNotice(Session& session, Console& console) {
  screenHeader(console);
  console.beep();
  int row = 6;
  for (const UnreadableFile& file : session.unreadableFiles) {
    writeAt(console, row, 10, noticeLine(file), palette::Alert);
    row += 2;
  }
  writeAt(console, row + 1, 10, "checkreg and balance will not be written over: the work of this");
  writeAt(console, row + 2, 10,
          "session cannot be saved, and E asks before it ends without saving.");
  writeAt(console, row + 3, 10, "Mend the file and start tallymate again to save.");
  writeAt(console, 24, 26, " PRESS ANY KEY TO CONTINUE ", palette::Alert);
  waitForKey(console);
}

void askBoldPrinting(Session& session, Console& console) {
  screenHeader(console);
  writeAt(console, 7, 10, " Do you want bold printing of Auto-Checks? <Y/N> ",
          Colour{colours::Red, colours::Black});
  session.boldChecks = isYes(waitForKey(console));
}

}  // namespace

Screen startup(Session& session, Console& console) {
  titleScreen(console);
  waitForKey(console);
  recoverInterruptedCommit(session.files);
  loadRegisterFiles(session);
  loadAutoPayees(session);
  loadAccountNames(session);
  if (!session.unreadableFiles.empty()) {
    unreadableFilesNotice(session, console);
  }
  askBoldPrinting(session, console);
  return Screen::MainMenu;
}

}  // namespace tally
