// The session state: everything a session works on, from start-up to the end, and the
// devices the screens reach through it.
#pragma once

#include <array>
#include <string>

#include "checks/check_state.h"
#include "entry/entry_state.h"
#include "reconcile/reconcile_state.h"
#include "session/clock.h"
#include "session/register_model.h"
#include "session/return_context.h"
#include "summary/summary_state.h"

namespace tally {

class FileLayer;
class Printer;

struct Session {
  Session(FileLayer& fileLayer, Printer& printerStream, const Clock& systemClock)
      : files(fileLayer), printer(printerStream), clock(systemClock) {}

  // Slots 1 to entryCount are in use; slot 0 is never filled.
  std::array<RegisterEntry, MaxEntries + 1> Register{};
  int entryCount = 0;
  float balance = 0;
  // Slot 0 exists and stays empty.
  std::array<std::string, AccountNameSlots + 1> AccountNames{};
  std::array<AutoPayee, MaxAutoPayees + 1> AutoPayees{};
  std::string boldChecks = "N";
  ReturnContext returnContext = ReturnContext::MainMenu;
  std::string keyPressed;
  // Set when checkreg or balance exists but could not be read: saving would destroy it.
  bool dataFilesUnreadable = false;

  EntryState entry;
  ReconcileState reconcile;
  SummaryState summary;
  CheckState checks;

  FileLayer& files;
  Printer& printer;
  const Clock& clock;

  bool registerFull() const { return entryCount >= MaxEntries; }
  RegisterEntry& current() { return Register[static_cast<std::size_t>(entryCount)]; }
  // The name of an account code, rounded to a whole number (halves to even); empty for a
  // code without a slot.
  const std::string& accountName(float accountCode) const;
};

}  // namespace tally
