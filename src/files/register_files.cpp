#include "files/register_files.h"

#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "core/number_formats.h"
#include "core/user_text.h"
#include "files/field_reader.h"
#include "files/register_line.h"
#include "files/text_lines.h"

namespace tally {

namespace {

constexpr std::string_view LineEnd = "\r\n";

void readText(FieldReader& reader, std::string& into) {
  if (auto text = reader.readText()) {
    into = std::move(*text);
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

// The register of a register file that could be read, or why it cannot be used.
void takeRegister(StoredRegister& result, const std::string& contents,
                  std::span<const RegisterEntry> earlier) {
  RegisterRecords records = readRegisterRecords(contents, earlier);
  if (!records.entries.empty() && !holdsARegisterLine(contents)) {
    result.unreadable.push_back({std::string(RegisterFileName), FileTrouble::NoRegisterLine});
    return;
  }
  const auto count = static_cast<int>(records.entries.size());
  // Taking the first MaxEntries and saving them later would cut off the rest for good.
  if (count > MaxEntries) {
    result.unreadable.push_back(
        {std::string(RegisterFileName), FileTrouble::TooManyEntries, count});
    return;
  }
  const bool onlyAnEmptyRecord = count == 1 && records.entries.front().docNumber == 0;
  if (onlyAnEmptyRecord) {
    records.entries.clear();
  }
  result.entries = std::move(records.entries);
}

}  // namespace

// The reader takes any bytes for some record, so a file of NUL bytes or another program's
// file would otherwise be an empty register, and the next save would write over it; a
// register with a few bad lines among good ones is read as always.
bool holdsARegisterLine(std::string_view contents) {
  for (const std::string_view line : splitLines(withoutTrailingEmptyLines(contents))) {
    FieldReader reader(line);
    RegisterEntry entry;
    if (!readRegisterRecordStrictly(reader, entry)) {
      return true;
    }
  }
  return false;
}

namespace {

// The document numbers and account codes the register line can carry back.
constexpr double LargestWholeField = 9999999;

// What is wrong with a field out of the range its line carries back, or nothing.
std::optional<std::string> outOfRange(std::string_view field, float value, double largest) {
  if (std::fabs(static_cast<double>(value)) <= largest) {
    return std::nullopt;
  }
  return "the " + std::string(field) + " is out of range";
}

}  // namespace

StrictRegisterRecords readRegisterRecordsStrictly(std::string_view contents) {
  StrictRegisterRecords read;
  FieldReader reader(withoutTrailingEmptyLines(contents));
  for (int line = 1; reader.hasMore(); ++line) {
    StrictRegisterRecords::Record record;
    record.line = line;
    auto fault = readRegisterRecordStrictly(reader, record.entry);
    for (const auto& [field, value, largest] :
         {std::tuple{"document number", record.entry.docNumber, LargestWholeField},
          std::tuple{"account code", record.entry.accountCode, LargestWholeField},
          std::tuple{"amount", record.entry.amount, LargestAmount}}) {
      if (!fault) {
        fault = outOfRange(field, value, largest);
      }
    }
    if (fault) {
      read.faultLine = line;
      read.fault = std::move(*fault);
      return read;
    }
    read.records.push_back(std::move(record));
  }
  return read;
}

RegisterRecords readRegisterRecords(std::string_view contents,
                                    std::span<const RegisterEntry> earlier) {
  RegisterRecords records;
  FieldReader reader(withoutTrailingEmptyLines(contents));
  // A file without any record: the first read would already fail.
  if (!reader.hasMore()) {
    return records;
  }
  do {
    const std::size_t index = records.entries.size();
    RegisterEntry& entry =
        records.entries.emplace_back(index < earlier.size() ? earlier[index] : RegisterEntry{});
    records.lastRecordPartial = !readRegisterRecord(reader, entry);
  } while (reader.hasMore());
  return records;
}

StoredRegister readRegisterFiles(FileLayer& files, std::span<const RegisterEntry> earlier) {
  StoredRegister result;
  const std::string registerName(RegisterFileName);
  const FileRead registerFile = files.read(registerName);
  if (registerFile.found()) {
    takeRegister(result, registerFile.contents(), earlier);
  } else if (registerFile.isMissing()) {
    result.entries.emplace();
  } else {
    // A file that is there but cannot be read is not taken as missing: what it holds is only
    // out of reach, not gone.
    result.unreadable.push_back(unreadableFile(registerName, registerFile));
  }

  const std::string balanceName(BalanceFileName);
  const FileRead balanceFile = files.read(balanceName);
  if (balanceFile.found()) {
    FieldReader reader(balanceFile.contents());
    result.balance = reader.readNumber();
  } else if (balanceFile.troubled()) {
    result.unreadable.push_back(unreadableFile(balanceName, balanceFile));
  }
  return result;
}

std::array<FileUpdate, 2> registerFileUpdates(float balance,
                                              std::span<const RegisterEntry> entries) {
  std::string registerText;
  for (const RegisterEntry& entry : entries) {
    registerText += registerLine(entry);
  }
  return {FileUpdate{std::string(BalanceFileName), numberText(balance) + std::string(LineEnd)},
          FileUpdate{std::string(RegisterFileName), std::move(registerText)}};
}

CommitResult saveRegisterFiles(FileLayer& files, float balance,
                               std::span<const RegisterEntry> entries) {
  return commitFiles(files, registerFileUpdates(balance, entries));
}

std::optional<UnreadableFile> readAutoPayees(FileLayer& files, AutoPayeeTable& payees) {
  const std::string name(AutoPayeeFileName);
  const FileRead file = files.read(name);
  if (file.troubled()) {
    return unreadableFile(name, file);
  }
  const auto contents = userFileToCp437(file.contentsIfFound());
  if (!contents) {
    return std::nullopt;
  }
  FieldReader reader(withoutTrailingEmptyLines(*contents));
  int count = 0;
  do {
    ++count;
    readAutoPayee(reader, payees[static_cast<std::size_t>(count)]);
  } while (reader.hasMore() && count < MaxAutoPayees);
  return std::nullopt;
}

std::optional<UnreadableFile> readAccountNames(FileLayer& files, AccountNameTable& names) {
  const std::string name(AccountNameFileName);
  const FileRead file = files.read(name);
  if (file.troubled()) {
    return unreadableFile(name, file);
  }
  if (file.found()) {
    readAccountNames(file.contents(), names);
  }
  return std::nullopt;
}

void readAccountNames(std::string_view contents, AccountNameTable& names) {
  const std::string text = userTextToCp437(contents);
  FieldReader reader(withoutTrailingEmptyLines(text));
  for (std::size_t index = 1; index <= AccountNameSlots; ++index) {
    readText(reader, names[index]);
  }
}

}  // namespace tally
