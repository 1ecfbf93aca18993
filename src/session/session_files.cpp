#include <utility>

#include "files/register_files.h"
#include "session/session.h"

namespace tally {

bool loadRegisterFiles(Session& session) {
  StoredRegister stored = readRegisterFiles(session.files, session.Register.places());
  if (stored.entries) {
    session.Register.assign(*stored.entries);
  }
  if (stored.balance) {
    session.balance = *stored.balance;
  }
  if (stored.readable()) {
    return true;
  }
  session.dataFilesUnreadable = true;
  session.unreadableFiles = std::move(stored.unreadable);
  return false;
}

std::array<FileUpdate, 2> registerFileUpdates(const Session& session) {
  return registerFileUpdates(session.balance, session.Register.entries());
}

bool saveRegisterFiles(const Session& session) {
  if (session.dataFilesUnreadable) {
    return false;
  }
  return saveRegisterFiles(session.files, session.balance, session.Register.entries());
}

void loadAutoPayees(Session& session) {
  readAutoPayees(session.files, session.AutoPayees);
}

void loadAccountNames(Session& session) {
  readAccountNames(session.files, session.AccountNames);
}

}  // namespace tally
