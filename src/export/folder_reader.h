// Reads the data files of a register folder for the export, without a session: the register
// file, the balance, the account names and every monthly archive. It reads them as the
// program does, but in the strict mode of the register line: unlike the program, which takes
// any bytes as some record, the export refuses a line it would misread.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "core/calendar.h"
#include "core/register_model.h"
#include "files/applied_rows.h"
#include "files/archive_name.h"
#include "files/file_layer.h"
#include "files/register_files.h"

namespace tally {

// A record of a data file with its line.
using SourceRecord = StrictRegisterRecords::Record;

struct ArchiveFile {
  std::string name;
  CalendarDate monthEnd;
  std::vector<SourceRecord> records;
};

struct RegisterFolder {
  std::vector<SourceRecord> registerRecords;
  float balance = 0;
  // Slot 0 stays empty, as in the session.
  AccountNameTable accountNames{};
  // In the order of their months.
  std::vector<ArchiveFile> archives;
  // The bank statement rows applied to the register (statement.seen), which give the bank's
  // date of the documents they cleared or booked.
  std::vector<AppliedRow> appliedRows;
  // What was left out, for standard error.
  std::vector<std::string> warnings;
};

// Reads checkreg, balance and account.dat, statement.seen, and every archive among `fileNames` (the
// names of the folder's files). A missing file is what the program takes it for (an empty register,
// a balance of 0, empty names); a folder without checkreg, balance and archives is an error. Throws
// Error for a file of the folder that cannot be read or holds a line that is not a record, its
// message naming the file and, for a bad line, the line ("checkreg, line 3: ...").
RegisterFolder readRegisterFolder(FileLayer& files, std::span<const std::string> fileNames);

}  // namespace tally
