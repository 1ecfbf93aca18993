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

bool reloadRegisterFiles(Session& session) {
  StoredRegister stored = readRegisterFiles(session.files, session.Register.places());
  if (!stored.readable() || !stored.entries) {
    return false;
  }
  session.Register.assign(*stored.entries);
  if (stored.balance) {
    session.balance = *stored.balance;
  }
  return true;
}

std::array<FileUpdate, 2> registerFileUpdates(const Session& session) {
  return registerFileUpdates(session.balance, session.Register.entries());
}

CommitResult saveRegisterFiles(const Session& session) {
  if (session.dataFilesUnreadable) {
    return CommitResult::Refused;
  }
  return saveRegisterFiles(session.files, session.balance, session.Register.entries());
}

std::optional<UnreadableFile> loadAutoPayees(Session& session) {
  return readAutoPayees(session.files, session.AutoPayees);
}

std::optional<UnreadableFile> loadAccountNames(Session& session) {
  return readAccountNames(session.files, session.AccountNames);
}

}  // namespace tally
