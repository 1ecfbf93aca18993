// The sheets of a run of the check printer: each check set at the next position of the
// current sheet, whose file is written after every check, so that a kill loses no printed
// check's page; a full sheet, or the one in progress when the run ends, goes to lp or stays in
// the folder as checks-NNNN.pdf (or checks-NNNN-2.pdf beside the sheet of an earlier run).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "checks/check_sheet.h"
#include "checks/checks_config.h"
#include "devices/command_runner.h"
#include "files/file_layer.h"

namespace tally {

// "checks-0042.pdf": the sheet's first check number in four digits at least; a later sheet of
// the same first number, when that file is still there, is its copy 2, "checks-0042-2.pdf".
std::string sheetFileName(float firstNumber, int copy = 1);
// The lp command that prints a sheet's file at its actual size, one-sided, on Letter paper.
std::vector<std::string> lpCommand(const ChecksConfig& config, std::string_view title,
                                   std::string_view file);

class CheckSheets {
 public:
  CheckSheets(const ChecksConfig& config, bool bold, FileLayer& files, CommandRunner& spooler);
  CheckSheets(const CheckSheets&) = delete;
  CheckSheets& operator=(const CheckSheets&) = delete;

  bool wordsFit(std::string_view words) const;
  // Sets the check at the next position and writes the sheet; a sheet it fills is finished.
  // False when the sheet's output was lost: its file could not be written, or lp did not take
  // it (its file then stays in the folder).
  [[nodiscard]] bool add(const CheckContent& check);
  // Finishes the sheet in progress, if any; false as for add.
  [[nodiscard]] bool finish();

 private:
  bool writeSheet();
  // The first name for a sheet of this first number that no file of the folder has, so that a
  // number used again never writes over the sheet of an earlier run; empty when none is free.
  std::string freeSheetName(float firstNumber);

  static constexpr int MostSheetCopies = 99;

  const ChecksConfig& config_;
  bool bold_;
  FileLayer& files_;
  CommandRunner& spooler_;
  std::size_t nextPosition_;
  // The sheet in progress: its file, its page and the numbers of its first and last check.
  bool open_ = false;
  std::string fileName_;
  SheetPage page_;
  float firstNumber_ = 0;
  float lastNumber_ = 0;
  // Whether its file holds every check set on it.
  bool written_ = false;
};

}  // namespace tally
