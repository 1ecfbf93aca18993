#include "export/folder_reader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "base/ascii.h"
#include "files/field_reader.h"
#include "files/file_layer.h"
#include "files/register_files.h"
#include "files/register_line.h"
#include "files/text_lines.h"

namespace tally {

namespace {

// Far beyond any amount of a checking register, and small enough that cents stay exact.
constexpr double LargestAmount = 1e9;
// The document numbers and account codes the register line can carry back.
constexpr double LargestWholeField = 9999999;

struct Line {
  std::string_view text;
  int number = 0;
};

// The lines of a file as the field reader sees them: CR LF, a lone LF or a lone CR ends a
// line, and a Ctrl-Z ends the file. Empty lines at the end are no lines.
std::vector<Line> numberedLines(std::string_view contents) {
  std::vector<Line> lines;
  int number = 0;
  for (const std::string_view text : splitLines(contents)) {
    lines.push_back({text, ++number});
  }
  while (!lines.empty() && lines.back().text.find_first_not_of(' ') == std::string_view::npos) {
    lines.pop_back();
  }
  return lines;
}

[[noreturn]] void fail(std::string_view file, int line, std::string_view problem) {
  throw InputError(std::string(file) + ", line " + std::to_string(line) + ": " +
                   std::string(problem));
}

// Number text as the program writes it, and the plain forms a person types: a sign, digits
// with at most one point, an exponent.
bool isNumberText(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    ++at;
  }
  bool digits = false;
  while (at < text.size() && ascii::isDigit(text[at])) {
    ++at;
    digits = true;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && ascii::isDigit(text[at])) {
      ++at;
      digits = true;
    }
  }
  if (!digits) {
    return false;
  }
  if (at < text.size() &&
      (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
      ++at;
    }
    const std::size_t exponent = at;
    while (at < text.size() && ascii::isDigit(text[at])) {
      ++at;
    }
    if (at == exponent) {
      return false;
    }
  }
  return at == text.size();
}

void skipBlanks(std::string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') {
    ++at;
  }
}

// Whether the line is one record and nothing else, in the form of a register line: three
// number fields and a payee, separated by commas. Returns what is wrong, or nothing.
std::optional<std::string> recordProblem(std::string_view text) {
  static constexpr std::string_view Fields[] = {"document number", "account code", "amount"};
  std::size_t at = 0;
  for (const std::string_view field : Fields) {
    skipBlanks(text, at);
    const std::size_t start = at;
    while (at < text.size() && text[at] != ',' && text[at] != ' ') {
      ++at;
    }
    const std::string_view value = text.substr(start, at - start);
    if (value.empty()) {
      return "the " + std::string(field) + " is missing";
    }
    if (!isNumberText(value)) {
      return "the " + std::string(field) + " is not a number: \"" + std::string(value) + "\"";
    }
    skipBlanks(text, at);
    if (at == text.size()) {
      return "the line ends after the " + std::string(field);
    }
    if (text[at] != ',') {
      return "unexpected text after the " + std::string(field);
    }
    ++at;
  }
  skipBlanks(text, at);
  if (at < text.size() && text[at] == '"') {
    const std::size_t closing = text.find('"', at + 1);
    if (closing == std::string_view::npos) {
      return std::string("the payee's double quote is not closed");
    }
    at = closing + 1;
    skipBlanks(text, at);
    if (at != text.size()) {
      return std::string("unexpected text after the payee");
    }
  } else if (text.find(',', at) != std::string_view::npos) {
    return std::string("a comma after the payee (a payee with commas needs double quotes)");
  }
  return std::nullopt;
}

void checkRange(std::string_view file, int line, std::string_view field, float value,
                double largest) {
  if (!(std::fabs(static_cast<double>(value)) <= largest)) {
    fail(file, line, "the " + std::string(field) + " is out of range");
  }
}

// Every line of a register or archive file as a record, read by the program's field reading
// rules once the line is known to be a record.
std::vector<SourceRecord> readRecords(std::string_view file, std::string_view contents) {
  std::vector<SourceRecord> records;
  for (const Line& line : numberedLines(contents)) {
    if (line.text.find_first_not_of(' ') == std::string_view::npos) {
      fail(file, line.number, "an empty line before the end of the file");
    }
    if (const auto problem = recordProblem(line.text)) {
      fail(file, line.number, *problem);
    }
    SourceRecord record;
    record.line = line.number;
    FieldReader reader(line.text);
    readRegisterRecord(reader, record.entry);
    checkRange(file, line.number, "document number", record.entry.docNumber, LargestWholeField);
    checkRange(file, line.number, "account code", record.entry.accountCode, LargestWholeField);
    checkRange(file, line.number, "amount", record.entry.amount, LargestAmount);
    records.push_back(std::move(record));
  }
  return records;
}

// The contents of a file; nothing when it does not exist.
std::optional<std::string> readIfPresent(FileLayer& files, const std::string& name) {
  FileRead file = files.read(name);
  if (file.troubled()) {
    throw InputError(name + ": cannot be read");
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
  const std::vector<Line> lines = numberedLines(*contents);
  if (lines.empty()) {
    return;
  }
  std::string_view text = lines.front().text;
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  if (!isNumberText(text)) {
    fail(name, 1, "the balance is not a number");
  }
  if (lines.size() > 1) {
    fail(name, lines[1].number, "more than the one line of the balance");
  }
  FieldReader reader(lines.front().text);
  folder.balance = reader.readNumber().value_or(0);
  checkRange(name, 1, "balance", folder.balance, LargestAmount);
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
  const std::string name(StatementSeenFileName);
  const FileRead file = files.read(name);
  if (file.troubled()) {
    folder.warnings.push_back(name + ": cannot be read (" + file.reason() +
                              "); documents are dated without the bank's dates");
    return;
  }
  SeenFile seen = parseSeenFile(file.contentsIfFound());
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
    throw InputError("no checkreg, balance or archive file in this folder");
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
