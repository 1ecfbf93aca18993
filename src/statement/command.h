// `tallymate statement`: a bank statement file matched to the register of a folder, reported,
// and with --apply cleared and booked in one commit.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "devices/clock.h"
#include "files/file_layer.h"
#include "statement/command_run.h"
#include "statement/formats/rows.h"
#include "statement/options.h"

namespace tally::statement {

// The status when --apply wrote its files and the report could not be written after.
inline constexpr int AppliedWithoutReportStatus = 4;

struct OutputStyle {
  // The standard output is a terminal: colours, and the bank's texts escaped in CSV too.
  bool terminal = false;
};

// Reconciles a statement file already read (`options.statementPath`, a path as the user gave
// it, names it) with the register of `folder`. The run's report points into `file`.
StatementRun matchStatementFile(const std::filesystem::path& folder,
                                const StatementOptions& options, const OutputStyle& style,
                                const StatementFile& file);
// What the command takes from around it besides the folder's files.
struct CommandSurroundings {
  // The day of an apply, which the memory keeps.
  const Clock& clock;
  // A short wait, while a save of the running program stands in the folder.
  std::function<void()> pauseBriefly;
};

// The same through a file layer of that folder (the folder is claimed by its path).
StatementRun matchStatementFile(FileLayer& files, const std::filesystem::path& folder,
                                const StatementOptions& options, const OutputStyle& style,
                                const StatementFile& file, const CommandSurroundings& surroundings);

// The command; `arguments` are those after the word "statement". Returns the exit status.
int runStatement(std::span<char* const> arguments);

}  // namespace tally::statement
