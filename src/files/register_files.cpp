#include "files/register_files.h"

#include <optional>
#include <string>

#include "console/numbers.h"
#include "console/user_text.h"
#include "files/field_reader.h"
#include "files/file_layer.h"
#include "files/register_line.h"

namespace tally {

namespace {

constexpr std::string_view LineEnd = "\r\n";

std::optional<std::string> readFile(Session& session, std::string_view name) {
  return session.files.read(std::string(name));
}

void readText(FieldReader& reader, std::string& into) {
  if (auto text = reader.readText()) {
    into = std::move(*text);
  }
}

void readNumber(FieldReader& reader, float& into) {
  if (auto number = reader.readNumber()) {
    into = *number;
  }
}

// Reads the six fields of one payee record; stops at the first that fails.
void readAutoPayee(FieldReader& reader, AutoPayee& payee) {
  for (std::string* text : {&payee.name, &payee.address, &payee.cityStateZip, &payee.memo}) {
    auto value = reader.readText();
    if (!value) {
      return;
    }
    *text = std::move(*value);
  }
  for (float* number : {&payee.amount, &payee.accountCode}) {
    const auto value = reader.readNumber();
    if (!value) {
      return;
    }
    *number = *value;
  }
}

// A file that exists but cannot be read is not taken as missing: its contents are kept on
// the disk, and the register in memory stays as it was.
bool unreadable(Session& session, std::string_view name) {
  return session.files.exists(std::string(name));
}

bool loadRegister(Session& session) {
  const auto contents = readFile(session, RegisterFileName);
  if (!contents) {
    if (unreadable(session, RegisterFileName)) {
      return false;
    }
    session.entryCount = 0;
    return true;
  }
  session.entryCount = 0;
  FieldReader reader(*contents);
  // A file without any record: the first read would already fail.
  if (!reader.hasMore()) {
    return true;
  }
  int count = 0;
  do {
    ++count;
    readRegisterRecord(reader, session.Register[static_cast<std::size_t>(count)]);
  } while (reader.hasMore() && count < MaxEntries);
  const bool onlyAnEmptyRecord = count == 1 && session.Register[1].docNumber == 0;
  session.entryCount = onlyAnEmptyRecord ? 0 : count;
  return true;
}

bool loadBalance(Session& session) {
  const auto contents = readFile(session, BalanceFileName);
  if (!contents) {
    return !unreadable(session, BalanceFileName);
  }
  FieldReader reader(*contents);
  readNumber(reader, session.balance);
  return true;
}

}  // namespace

bool saveRegisterFiles(const Session& session) {
  if (session.dataFilesUnreadable) {
    return false;
  }
  const std::string balanceText = numberText(session.balance) + std::string(LineEnd);
  std::string registerText;
  for (int index = 1; index <= session.entryCount && index <= MaxEntries; ++index) {
    registerText += registerLine(session.Register[static_cast<std::size_t>(index)]);
  }

  // Both are written whole before either replaces its old file: a write that fails (a full
  // disk) then leaves the two old files together, never a new balance beside an old register.
  FileLayer& files = session.files;
  const std::string balanceName(BalanceFileName);
  const std::string registerName(RegisterFileName);
  if (!writeTemporaryFile(files, balanceName, balanceText)) {
    return false;
  }
  if (!writeTemporaryFile(files, registerName, registerText)) {
    files.remove(temporaryFileName(balanceName));
    return false;
  }
  if (!files.rename(temporaryFileName(balanceName), balanceName)) {
    files.remove(temporaryFileName(balanceName));
    files.remove(temporaryFileName(registerName));
    return false;
  }
  if (!files.rename(temporaryFileName(registerName), registerName)) {
    files.remove(temporaryFileName(registerName));
    return false;
  }
  return true;
}

bool loadRegisterFiles(Session& session) {
  const bool registerRead = loadRegister(session);
  const bool balanceRead = loadBalance(session);
  if (!registerRead || !balanceRead) {
    session.dataFilesUnreadable = true;
  }
  return registerRead && balanceRead;
}

void loadAutoPayees(Session& session) {
  const auto contents = userFileToCp437(readFile(session, AutoPayeeFileName));
  if (!contents) {
    return;
  }
  FieldReader reader(*contents);
  int count = 0;
  do {
    ++count;
    readAutoPayee(reader, session.AutoPayees[static_cast<std::size_t>(count)]);
  } while (reader.hasMore() && count < MaxAutoPayees);
}

void loadAccountNames(Session& session) {
  const auto contents = userFileToCp437(readFile(session, AccountNameFileName));
  if (!contents) {
    return;
  }
  FieldReader reader(*contents);
  for (std::size_t index = 1; index <= AccountNameSlots; ++index) {
    readText(reader, session.AccountNames[index]);
  }
}

}  // namespace tally
