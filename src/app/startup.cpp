// Start-up: the title, the data files read in, the bold-printing question; then the main menu.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_screens.h"
#include "checks/checks_config.h"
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

// The room from the notice's column to the edge of the screen.
constexpr std::size_t NoticeWidth = 70;

std::string noticeLine(const UnreadableFile& file) {
  if (file.trouble == FileTrouble::TooManyEntries) {
    return " " + file.name + " holds " + std::to_string(file.records) +
           " entries; the register holds at most " + std::to_string(MaxEntries) + " ";
  }
  return " " + file.name + " cannot be read: " + file.reason() + " ";
}

// What the finishing of an interrupted save found, a line or two for each file.
std::vector<std::string> recoveryLines(const CommitRecovery& recovery) {
  std::vector<std::string> lines;
  if (!recovery.finished) {
    lines.push_back(" An interrupted save could not be finished: ");
  }
  for (const RecoveryNote& note : recovery.notes) {
    switch (note.kind) {
      case RecoveryNote::Kind::NotPlaced:
        lines.push_back(" " + note.file + " not put in place: " + note.detail + " ");
        break;
      case RecoveryNote::Kind::MarkerUnusable:
        lines.push_back(" " + note.file + " cannot be used: " + note.detail + " ");
        break;
      case RecoveryNote::Kind::NotOwnTemporary:
        lines.push_back(" " + note.file + " is not tallymate's: " + note.detail + " ");
        break;
      case RecoveryNote::Kind::KeptChanged:
        lines.push_back(" " + note.file + " was changed after an interrupted save: kept. ");
        lines.push_back("   The save's version of it is in " + note.detail);
        break;
      case RecoveryNote::Kind::KeptToMatch:
        lines.push_back(" " + note.file + " is kept as it was, to match. ");
        lines.push_back("   The save's version of it is in " + note.detail);
        break;
      case RecoveryNote::Kind::Lost:
        lines.push_back(" " + note.file + " is kept as it was before an interrupted save: ");
        lines.push_back("   the save's version of it was removed before it was in place");
        break;
      case RecoveryNote::Kind::DroppedToMatch:
        lines.push_back(" " + note.file + " is kept as it was too, to match: ");
        lines.push_back("   the save's version of it is dropped");
        break;
      case RecoveryNote::Kind::LostAmongPlaced:
        lines.push_back(" The interrupted save's version of " + note.file + " was removed, ");
        lines.push_back("   but these files already hold that save: " + note.detail);
        lines.push_back("   Remove tallymate.commit once the files agree again");
        break;
      case RecoveryNote::Kind::TakenFromArchive:
        lines.push_back(" " + note.file + " was finished from " + note.detail + ": ");
        lines.push_back("   its version of an interrupted archive was removed; taken out of it:");
        lines.push_back("   " + std::to_string(note.count) +
                        (note.count == 1 ? " cleared entry that " : " cleared entries that ") +
                        note.detail + " holds");
        break;
      case RecoveryNote::Kind::OpenAlsoArchived:
        lines.push_back(" " + std::to_string(note.count) +
                        (note.count == 1 ? " open entry of " : " open entries of ") + note.file +
                        " " + (note.count == 1 ? "is" : "are") + " in " + note.detail + " too: ");
        lines.push_back("   look at them with List/Print Account before the next archive");
        break;
      case RecoveryNote::Kind::BalanceOfSave:
        lines.push_back(" " + note.file +
                        " is the interrupted archive's own; whatever its session ");
        lines.push_back("   entered and had not saved counts in it but is not in " + note.detail);
        break;
    }
  }
  return lines;
}

// Said once, before any work is done: the data files that are there but cannot be used
// (never written over, so the session's work cannot be saved), what an interrupted save left,
// and the files the session goes on without.
void startupNotice(Session& session, Console& console, const CommitRecovery& recovery,
                   std::span<const UnreadableFile> otherFiles,
                   const std::optional<SetupProblem>& checksProblem) {
  screenHeader(console);
  console.beep();
  int row = 6;
  for (const UnreadableFile& file : session.unreadableFiles) {
    writeAt(console, row, 10, noticeLine(file), palette::Alert);
    row += 2;
  }
  const std::vector<std::string> lines = recoveryLines(recovery);
  for (const std::string& line : lines) {
    const bool detail = line.starts_with("   ");
    // A long reason is cut at the edge of the screen rather than moved to a line of its own.
    writeAt(console, row, 10, std::string_view(line).substr(0, NoticeWidth),
            detail ? palette::Normal : palette::Alert);
    ++row;
  }
  if (!lines.empty()) {
    ++row;
  }
  for (const UnreadableFile& file : otherFiles) {
    writeAt(console, row, 10, noticeLine(file), palette::Alert);
    ++row;
  }
  if (!otherFiles.empty()) {
    writeAt(console, row, 10, "The session goes on without what it holds; it is left as it is.");
    row += 2;
  }
  if (checksProblem) {
    const std::string line = " " + problemText(*checksProblem) + " ";
    writeAt(console, row, 10, std::string_view(line).substr(0, NoticeWidth), palette::Alert);
    writeAt(console, row + 1, 10, "No check is written or booked until it is mended.");
    row += 3;
  }
  if (session.dataFilesUnreadable) {
    writeAt(console, row + 1, 10,
            "checkreg and balance will not be written over: the work of this");
    writeAt(console, row + 2, 10,
            "session cannot be saved, and E asks before it ends without saving.");
    writeAt(console, row + 3, 10, "Mend the file and start tallymate again to save.");
  }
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
  // Until an interrupted save is finished the register files may be some old and some new:
  // they are neither read nor written.
  const CommitRecovery recovery = recoverInterruptedCommit(session.files);
  if (recovery.finished) {
    loadRegisterFiles(session);
  } else {
    session.dataFilesUnreadable = true;
  }
  std::vector<UnreadableFile> otherFiles;
  for (auto unreadable : {loadAutoPayees(session), loadAccountNames(session)}) {
    if (unreadable) {
      otherFiles.push_back(std::move(*unreadable));
    }
  }
  // The check sheets' setup is read again when the check printer is entered.
  const std::optional<SetupProblem> checksProblem = readChecksSetup(session.files).problem;
  if (session.dataFilesUnreadable || !recovery.notes.empty() || !otherFiles.empty() ||
      checksProblem) {
    startupNotice(session, console, recovery, otherFiles, checksProblem);
  }
  askBoldPrinting(session, console);
  return Screen::MainMenu;
}

}  // namespace tally
