// The command line of `tallymate statement`.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "base/error.h"
#include "statement/match_window.h"

namespace tally::statement {

enum class ReportFormat { Text, Csv };

struct StatementOptions {
  bool apply = false;
  bool bookAll = false;
  std::optional<std::string> rulesPath;
  std::optional<std::string> accountId;
  int windowDays = DefaultWindowDays;
  ReportFormat report = ReportFormat::Text;
  std::string statementPath;
  bool help = false;
};

// `arguments` are those after the word "statement"; a line it does not take is a usage error
// that says what was wrong.
ErrorOr<StatementOptions> parseStatementArguments(std::span<char* const> arguments);

// The text of --help, its first line the Usage line.
std::string statementHelp();

}  // namespace tally::statement
