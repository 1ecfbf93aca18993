#include <algorithm>
#include <span>
#include <utility>

#include "files/register_files.h"
#include "session/session.h"

namespace tally {

namespace {

std::span<const RegisterEntry> entriesInUse(const Session& session) {
  const int count = std::clamp(session.entryCount, 0, MaxEntries);
  return std::span(session.Register).subspan(1, static_cast<std::size_t>(count));
}

}  // namespace

bool loadRegisterFiles(Session& session) {
  StoredRegister stored = readRegisterFiles(session.files, std::span(session.Register).subspan(1));
  if (stored.entries) {
    std::copy(stored.entries->begin(), stored.entries->end(), session.Register.begin() + 1);
    session.entryCount = static_cast<int>(stored.entries->size());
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
  StoredRegister stored = readRegisterFiles(session.files, std::span(session.Register).subspan(1));
  if (!stored.readable() || !stored.entries) {
    return false;
  }
  std::copy(stored.entries->begin(), stored.entries->end(), session.Register.begin() + 1);
  session.entryCount = static_cast<int>(stored.entries->size());
  if (stored.balance) {
    session.balance = *stored.balance;
  }
  return true;
}

std::array<FileUpdate, 2> registerFileUpdates(const Session& session) {
  return registerFileUpdates(session.balance, entriesInUse(session));
}

CommitResult saveRegisterFiles(const Session& session) {
  if (session.dataFilesUnreadable) {
    return CommitResult::Refused;
  }
  return saveRegisterFiles(session.files, session.balance, entriesInUse(session));
}

std::optional<UnreadableFile> loadAutoPayees(Session& session) {
  return readAutoPayees(session.files, session.AutoPayees);
}

std::optional<UnreadableFile> loadAccountNames(Session& session) {
  return readAccountNames(session.files, session.AccountNames);
}

}  // namespace tally
