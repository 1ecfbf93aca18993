#include "statement/statement_command.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/command_line.h"
#include "base/standard_streams.h"
#include "statement/statement_reader.h"
#include "statement/statement_refusal.h"
#include "statement/text_escape.h"

namespace tally::statement {

namespace {

// No bank's statement comes near this; a larger file (or an endless one such as /dev/zero)
// is refused before it fills the memory.
constexpr std::size_t MaxStatementMegabytes = 256;

std::optional<std::string> readWholeFile(const std::string& path, std::string& reason) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    reason = "it is a folder";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::string contents;
  std::array<char, 1 << 16> chunk;
  while (in) {
    in.read(chunk.data(), chunk.size());
    contents.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (contents.size() > MaxStatementMegabytes * 1024 * 1024) {
      reason = "larger than " + std::to_string(MaxStatementMegabytes) + " MB";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    reason = "a read error";
    return std::nullopt;
  }
  return contents;
}

StatementFile readStatementFile(const StatementOptions& options) {
  std::string reason;
  const std::optional<std::string> contents = readWholeFile(options.statementPath, reason);
  if (!contents) {
    throw Refusal{options.statementPath + ": cannot be read: " + reason};
  }
  if (detectFormat(*contents)) {
    return readStatement(options.statementPath, *contents, nullptr);
  }
  const std::string rulesPath = options.rulesPath.value_or(options.statementPath + ".rules");
  const std::optional<std::string> rules = readWholeFile(rulesPath, reason);
  if (!rules) {
    throw Refusal{options.statementPath + ": a CSV statement needs a rules file, and " + rulesPath +
                  " cannot be read: " + reason +
                  (options.rulesPath ? "" : " (--rules FILE names another)")};
  }
  const RulesFile rulesFile{rulesPath, *rules};
  return readStatement(options.statementPath, *contents, &rulesFile);
}

}  // namespace

StatementRun reconcileStatement(const std::filesystem::path& folder,
                                const StatementOptions& options, const OutputStyle& style) {
  try {
    const StatementFile file = readStatementFile(options);
    return reconcileStatementFile(folder, options, style, file);
  } catch (const Refusal& refusal) {
    return refused(refusal);
  } catch (const StatementError& error) {
    StatementRun run;
    run.messages = std::string(CommandPrefix) + error.what() + "\n";
    return run;
  }
}

int runStatement(std::span<char* const> arguments) {
  const auto parsed = parseStatementArguments(arguments);
  if (const auto* problem = std::get_if<UsageProblem>(&parsed)) {
    return usageError("statement", problem->message);
  }
  const StatementOptions& options = std::get<StatementOptions>(parsed);
  if (options.help) {
    return writeStandardOutput(statementHelp()) ? 0 : 1;
  }
  // A reader of the report that goes away (| head) fails the write; it never ends the command
  // between an apply and its report.
  std::signal(SIGPIPE, SIG_IGN);
  const StatementRun run =
      reconcileStatement(".", options, OutputStyle{isatty(STDOUT_FILENO) != 0});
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
