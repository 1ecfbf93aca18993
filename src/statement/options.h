// The command line of `tallymate statement`.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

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

// What was wrong with the command line, worded for the usage error.
struct UsageProblem {
  std::string message;
};

// `arguments` are those after the word "statement".
std::variant<StatementOptions, UsageProblem> parseStatementArguments(
    std::span<char* const> arguments);

// The text of --help, its first line the Usage line.
std::string statementHelp();

}  // namespace tally::statement
