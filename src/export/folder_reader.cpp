#include "export/folder_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "files/field_reader.h"
#include "files/file_layer.h"
#include "files/register_files.h"
#include "files/register_line.h"

namespace tally {

namespace {

[[noreturn]] void fail(std::string_view file, int line, std::string_view problem) {
  throw Error::damaged(std::string(file) + ", line " + std::to_string(line) + ": " +
                       std::string(problem));
}

// Every line of a register or archive file as a record, in the strict mode that refuses a
// line the program would misread.
std::vector<SourceRecord> readRecords(std::string_view file, std::string_view contents) {
  StrictRegisterRecords read = readRegisterRecordsStrictly(contents);
  if (read.faultLine != 0) {
    fail(file, read.faultLine, read.fault);
  }
  return std::move(read.records);
}

// The contents of a file; nothing when it does not exist.
std::optional<std::string> readIfPresent(FileLayer& files, const std::string& name) {
  FileRead file = files.read(name);
  if (file.troubled()) {
    throw Error::unreadable(name + ": cannot be read: " + file.reason());
  }
  if (file.isMissing()) {
    return std::nullopt;
  }
  return std::move(file).contents();
}

bool isMissing(FileLayer& files, std::string_view name) {
  return files.inspect(std::string(name)).kind == FileInfo::Kind::Missing;
}

void readRegister(FileLayer& files, RegisterFolder& folder) {
  const std::string name(RegisterFileName);
  const auto contents = readIfPresent(files, name);
  if (!contents) {
    return;
  }
  auto records = readRecords(name, *contents);
  // As the program reads it: one lone record numbered 0 is an empty register.
  if (records.size() == 1 && records.front().entry.docNumber == 0) {
    records.clear();
  }
  // The program does not use a register file it could not hold whole, and neither does the
  // export: its balance was never kept with those entries.
  if (records.size() > static_cast<std::size_t>(MaxEntries)) {
    fail(name, records[MaxEntries].line,
         "more than the " + std::to_string(MaxEntries) +
             " entries the register holds; tallymate does not use this file");
  }
  folder.registerRecords = std::move(records);
}

void readBalance(FileLayer& files, RegisterFolder& folder) {
  const std::string name(BalanceFileName);
  const auto contents = readIfPresent(files, name);
  if (!contents) {
    return;
  }
  FieldReader reader(withoutTrailingEmptyLines(*contents));
  if (!reader.hasMore()) {
    return;
  }
  const float balance = reader.readNumber().value_or(0);
  const FieldShape& shape = reader.lastField();
  if (!isNumberText(shape.text) || shape.end == FieldEnd::Comma || shape.end == FieldEnd::Other) {
    fail(name, 1, "the balance is not a number");
  }
  if (reader.hasMore()) {
    fail(name, 2, "more than the one line of the balance");
  }
  if (!(std::fabs(static_cast<double>(balance)) <= LargestAmount)) {
    fail(name, 1, "the balance is out of range");
  }
  folder.balance = balance;
}

void readAccountNames(FileLayer& files, RegisterFolder& folder) {
  if (const auto contents = readIfPresent(files, std::string(AccountNameFileName))) {
    tally::readAccountNames(*contents, folder.accountNames);
  }
}

void readArchives(FileLayer& files, std::span<const std::string> fileNames,
                  RegisterFolder& folder) {
  for (const std::string& name : fileNames) {
    if (!isArchiveName(name)) {
      continue;
    }
    const auto monthEnd = archiveMonthEnd(name);
    if (!monthEnd) {
      folder.warnings.push_back(name + ": left out, its name is not a month (mmyy)");
      continue;
    }
    const auto contents = readIfPresent(files, name);
    if (!contents) {
      continue;
    }
    folder.archives.push_back({name, *monthEnd, readRecords(name, *contents)});
  }
  std::stable_sort(
      folder.archives.begin(), folder.archives.end(),
      [](const ArchiveFile& a, const ArchiveFile& b) { return a.monthEnd < b.monthEnd; });
}

// Only a help to the dates: a memory that cannot be read leaves them as they would be without
// it, with a warning.
void readAppliedRows(FileLayer& files, RegisterFolder& folder) {
  const std::string name(AppliedRowsFileName);
  const FileRead file = files.read(name);
  if (file.troubled()) {
    folder.warnings.push_back(name + ": cannot be read (" + file.reason() +
                              "); documents are dated without the bank's dates");
    return;
  }
  AppliedRowsFile seen = parseAppliedRows(file.contentsIfFound());
  if (!seen.error.empty()) {
    folder.warnings.push_back(name + ", line " + std::to_string(seen.errorLine) + ": " +
                              seen.error + "; documents are dated without the bank's dates");
    return;
  }
  folder.appliedRows = std::move(seen.rows);
}

}  // namespace

RegisterFolder readRegisterFolder(FileLayer& files, std::span<const std::string> fileNames) {
  if (isMissing(files, RegisterFileName) && isMissing(files, BalanceFileName) &&
      std::none_of(fileNames.begin(), fileNames.end(),
                   [](const std::string& name) { return isArchiveName(name); })) {
    throw Error::unrecognised("no checkreg, balance or archive file in this folder");
  }
  RegisterFolder folder;
  readRegister(files, folder);
  readBalance(files, folder);
  readAccountNames(files, folder);
  readArchives(files, fileNames, folder);
  readAppliedRows(files, folder);
  return folder;
}

}  // namespace tally
