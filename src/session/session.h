// The session state: what a session works on from start-up to the end and what one screen
// hands on to another, and the devices the screens reach through it. What lives inside one
// screen is that screen's own.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/amounts.h"
#include "core/register.h"
#include "core/register_model.h"
#include "devices/clock.h"
#include "devices/printer_wait.h"
#include "files/data_file.h"
#include "files/file_commit.h"
#include "session/check_state.h"
#include "session/entry_state.h"
#include "session/reconcile_state.h"
#include "session/return_context.h"
#include "session/summary_state.h"

namespace tally {

class FileLayer;
class Printer;

struct Session {
  Session(FileLayer& fileLayer, Printer& printerStream, const Clock& systemClock)
      : files(fileLayer), printer(printerStream), clock(systemClock) {}

  // Entries 1 to entryCount; the type and the member share the name the program uses.
  tally::Register Register;
  float balance = 0;
  // Slot 0 exists and stays empty.
  std::array<std::string, AccountNameSlots + 1> AccountNames{};
  std::array<AutoPayee, MaxAutoPayees + 1> AutoPayees{};
  // Whether checks are printed bold, as the start-up question was answered.
  bool boldChecks = false;
  ReturnContext returnContext = ReturnContext::MainMenu;
  // Set when checkreg or balance exists but could not be read, or checkreg holds more
  // entries than the register: saving would destroy what the file holds.
  bool dataFilesUnreadable = false;
  // Those files, and why, as the last load found them, for the notice at start-up.
  std::vector<UnreadableFile> unreadableFiles;

  // What one screen hands on to another: the withdrawal being entered for the account help
  // screen and the store step, the numbers Remove Returned Documents shows again, the archive
  // scan's tables, and the check printer's run.
  EntryState entry;
  ReconcileState reconcile;
  SummaryState summary;
  CheckState checks;

  FileLayer& files;
  Printer& printer;
  const Clock& clock;
  // The bounds of the waits on the printer and the print spooler, and what cuts them short.
  PrinterWaits printerWaits;

  // The name of an account code, rounded to a whole number (halves to even); empty for a
  // code without a slot.
  const std::string& accountName(float accountCode) const;
  // What a new amount is booked against: the balance, and the sum of the sizes of the
  // register's amounts, which bounds every total the reconciliation makes of them.
  std::array<BookedTotal, 2> bookingTotals(AmountEffect effect) const;
};

// The data files applied to the session and written from it; files/register_files.h reads and
// writes them without a session.

// Reads `checkreg` into the Register and entryCount, then `balance` into balance. A missing
// register file is an empty register; a missing or empty balance file leaves balance as it
// was. A register or balance file that is there but cannot be used (unreadable, or a register
// of more than MaxEntries entries) leaves the register, or the balance, as it was, and marks
// the session so that no save writes over it; the result is then false.
bool loadRegisterFiles(Session& session);
// Reads both files back after the session wrote them: the session takes them only when both
// could be read, and is left as it was otherwise (false).
bool reloadRegisterFiles(Session& session);
// Writes `balance` and `checkreg` from the session; writes nothing (Refused) once a data
// file could not be used.
[[nodiscard]] CommitResult saveRegisterFiles(const Session& session);
// The contents of `balance` and `checkreg` for the session as it stands.
std::array<FileUpdate, 2> registerFileUpdates(const Session& session);
// Reads `autochk.dat` into AutoPayees and `account.dat` into AccountNames; a file that is
// there but cannot be read is given back, and changes nothing.
std::optional<UnreadableFile> loadAutoPayees(Session& session);
std::optional<UnreadableFile> loadAccountNames(Session& session);

}  // namespace tally
