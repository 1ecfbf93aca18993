// The data files of the program: the register file and the balance, the payee file and the
// account names, read into values and written from them through a file layer. A missing,
// truncated or malformed file never stops the reading; what could not be read keeps its
// previous value.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/register_model.h"
#include "files/data_file.h"
#include "files/data_file_names.h"
#include "files/file_commit.h"
#include "files/file_layer.h"

namespace tally {

// The records of a register or archive file. Every record is read before the end of the file
// is tested, so a file that holds anything has at least one; the empty lines after the last
// line are not records. Record k starts as earlier[k - 1] (or empty past its end), so that
// the fields of a truncated last record keep those values.
struct RegisterRecords {
  std::vector<RegisterEntry> entries;
  // The last record ended before its payee: some of its fields are earlier values.
  bool lastRecordPartial = false;
};
RegisterRecords readRegisterRecords(std::string_view contents,
                                    std::span<const RegisterEntry> earlier = {});
// Whether any line of a register or archive file reads whole as a register line.
bool holdsARegisterLine(std::string_view contents);

// Far beyond any amount of a checking register, and small enough that cents stay exact.
inline constexpr double LargestAmount = 1e9;

// The records of a register or archive file as a reader that must not misread a line takes
// them: each line in the strict mode of the register line, its numbers within what the line
// carries back (an amount up to LargestAmount). The empty lines after the last line are not
// records. On the first line that is no such record the reading stops there, with its fault.
struct StrictRegisterRecords {
  struct Record {
    RegisterEntry entry;
    int line = 0;
  };
  std::vector<Record> records;
  // The line that is no record (0: none) and what is wrong with it.
  int faultLine = 0;
  std::string fault;
};
StrictRegisterRecords readRegisterRecordsStrictly(std::string_view contents);

// The register and the balance as `checkreg` and `balance` hold them.
struct StoredRegister {
  // The register, entry 1 first. Nothing when the register file exists but cannot be used;
  // empty when it is missing, holds no record or a single record numbered 0.
  std::optional<std::vector<RegisterEntry>> entries;
  // Nothing when the balance file is missing, empty or unreadable.
  std::optional<float> balance;
  // The files that are there but could not be used, the register file first: unreadable
  // ones, a register file of more than MaxEntries records (`records` tells how many), and one
  // that holds something but not one register line.
  std::vector<UnreadableFile> unreadable;

  bool readable() const { return unreadable.empty(); }
};

// Reads `checkreg`, then `balance`. `earlier` is the register the reading replaces (entry 1
// first): the fields of a truncated last record keep its values.
StoredRegister readRegisterFiles(FileLayer& files, std::span<const RegisterEntry> earlier = {});

// The contents of `balance` and of `checkreg` (one register line per entry, nothing for an
// empty register).
std::array<FileUpdate, 2> registerFileUpdates(float balance,
                                              std::span<const RegisterEntry> entries);

// Writes `balance` and `checkreg` as one commit: both new or both old, even after a kill.
[[nodiscard]] CommitResult saveRegisterFiles(FileLayer& files, float balance,
                                             std::span<const RegisterEntry> entries);

// Slot 0 of both tables exists and is never filled.
using AutoPayeeTable = std::array<AutoPayee, MaxAutoPayees + 1>;
using AccountNameTable = std::array<std::string, AccountNameSlots + 1>;

// Reads `autochk.dat` into payee slots 1 on, six fields a record, at most MaxAutoPayees
// records. Slots the file does not reach, and the fields of a truncated last record, keep
// their contents. A file that is there but cannot be read changes nothing and is given back.
std::optional<UnreadableFile> readAutoPayees(FileLayer& files, AutoPayeeTable& payees);

// Reads `account.dat`: one text field for each of names 1 to AccountNameSlots. Names the file
// does not hold keep their values; fields beyond those are ignored. A file that is there but
// cannot be read changes nothing and is given back.
std::optional<UnreadableFile> readAccountNames(FileLayer& files, AccountNameTable& names);
// The same from the contents of the file, in UTF-8 or in code page 437 as the user wrote it.
void readAccountNames(std::string_view contents, AccountNameTable& names);

}  // namespace tally
