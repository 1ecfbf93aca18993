#include "statement/statement_command.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/command_line.h"
#include "statement/statement_reader.h"
#include "statement/statement_refusal.h"
#include "statement/text_escape.h"

namespace tally::statement {

namespace {

std::optional<std::string> readWholeFile(const std::string& path, std::string& reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    reason = "a read error";
    return std::nullopt;
  }
  return std::move(contents).str();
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

bool writeAll(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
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
    return writeAll(stdout, statementHelp()) ? 0 : 1;
  }
  const StatementRun run =
      reconcileStatement(".", options, OutputStyle{isatty(STDOUT_FILENO) != 0});
  // The messages quote file names and the bank's texts: nothing in them may steer a terminal.
  std::string messages;
  for (std::size_t start = 0; start < run.messages.size();) {
    const std::size_t end = std::min(run.messages.find('\n', start), run.messages.size());
    messages += escapeControls(std::string_view(run.messages).substr(start, end - start)) + "\n";
    start = end + 1;
  }
  writeAll(stderr, messages);
  if (!run.report.empty() && !writeAll(stdout, run.report)) {
    writeAll(stderr, std::string(CommandPrefix) + "standard output cannot be written\n");
    return 1;
  }
  return run.status;
}

}  // namespace tally::statement
