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
#include <optional>

#include "base/buffered_output.h"
#include "base/command_line.h"
#include "base/error.h"
#include "base/standard_streams.h"
#include "base/text_escape.h"
#include "statement/formats/reader.h"
#include "statement/opening.h"

namespace tally::statement {

namespace {

// The statement named on the command line, read and matched with the register of the working
// folder. The file read stays in `file`, as the run's report shows its rows.
StatementRun matchStatement(const StatementOptions& options, std::optional<StatementFile>& file) {
  try {
    file = readStatementFile(options);
  } catch (const Error& error) {
    return failedRun(error);
  }
  return matchStatementFile(".", options, OutputStyle{isatty(STDOUT_FILENO) != 0}, *file);
}

}  // namespace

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
  std::optional<StatementFile> file;
  const StatementRun run = matchStatement(options, file);
  // The messages quote file names and the bank's texts: nothing in them may steer a terminal.
  std::string messages;
  for (std::size_t start = 0; start < run.messages.size();) {
    const std::size_t end = std::min(run.messages.find('\n', start), run.messages.size());
    appendEscaped(messages, std::string_view(run.messages).substr(start, end - start));
    messages += '\n';
    start = end + 1;
  }
  writeStandardError(messages);
  if (!run.report) {
    return run.status;
  }
  // The report goes out block by block as it is made: a long statement's is never held whole.
  DescriptorWriter standardOutput(STDOUT_FILENO);
  BufferedOutput out(standardOutput);
  writeReport(run, out);
  if (!out.flush()) {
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
