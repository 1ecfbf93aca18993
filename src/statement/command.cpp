// `tallymate statement` from its command line: the statement read, matched, and its report and
// messages written to the standard streams.
#include "statement/command.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/command_line.h"
#include "base/error.h"
#include "base/standard_streams.h"
#include "base/text_escape.h"
#include "statement/formats/reader.h"
#include "statement/opening.h"

namespace tally::statement {

StatementRun matchStatement(const std::filesystem::path& folder, const StatementOptions& options,
                            const OutputStyle& style) {
  try {
    const StatementFile file = readStatementFile(options);
    return matchStatementFile(folder, options, style, file);
  } catch (const Error& error) {
    return failedRun(error);
  }
}

int runStatement(std::span<char* const> arguments) {
  const auto parsed = parseStatementArguments(arguments);
  if (!parsed.ok()) {
    return usageError("statement", parsed.error().message());
  }
  const StatementOptions& options = parsed.value();
  if (options.help) {
    return writeStandardOutput(statementHelp()) ? 0 : 1;
  }
  // A reader of the report that goes away (| head) fails the write; it never ends the command
  // between an apply and its report.
  std::signal(SIGPIPE, SIG_IGN);
  const StatementRun run = matchStatement(".", options, OutputStyle{isatty(STDOUT_FILENO) != 0});
  // The messages quote file names and the bank's texts: nothing in them may steer a terminal.
  std::string messages;
  for (std::size_t start = 0; start < run.messages.size();) {
    const std::size_t end = std::min(run.messages.find('\n', start), run.messages.size());
    messages += escapeControls(std::string_view(run.messages).substr(start, end - start)) + "\n";
    start = end + 1;
  }
  writeStandardError(messages);
  if (!run.report.empty() && !writeStandardOutput(run.report)) {
    if (run.applied) {
      writeStandardError(std::string(CommandPrefix) +
                         "the statement is applied (checkreg, balance and statement.seen are "
                         "written), but its report cannot be written to standard output\n");
      return AppliedWithoutReportStatus;
    }
    writeStandardError(std::string(CommandPrefix) + "standard output cannot be written\n");
    return 1;
  }
  return run.status;
}

}  // namespace tally::statement
