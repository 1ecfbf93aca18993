// `tallymate export`: the register folder out to a journal for hledger and ledger, a beancount
// file, or CSV.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"
#include "devices/clock.h"

namespace tally {

enum class ExportFormat { Journal, Csv, Beancount };

struct ExportOptions {
  ExportFormat format = ExportFormat::Journal;
  std::optional<std::string> outputPath;
  bool help = false;
};

// The options, or a usage error that says what was wrong with them ("unrecognized option
// '--bogus'"). `arguments` are those after "export".
ErrorOr<ExportOptions> parseExportArguments(std::span<char* const> arguments);

struct ExportResult {
  // 0, or 1 when the folder could not be read (a file that cannot be read, a line that is not
  // a record, a save that did not finish).
  int status = 0;
  // The journal or the CSV; empty on failure.
  std::string text;
  // For standard error: the failure, or what was left out.
  std::string messages;
};

// Reads the register folder and writes nothing. Stops while tallymate.commit stands in the
// folder, and reads again when a save changes the files while they are read.
ExportResult exportRegisterFolder(const std::filesystem::path& folder, ExportFormat format,
                                  const Clock& clock);

// The subcommand; `arguments` are those after "export". Returns the exit status.
int runExport(std::span<char* const> arguments);

}  // namespace tally
