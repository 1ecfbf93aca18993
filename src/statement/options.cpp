// The command line of `tallymate statement` read into its options, and its --help.
#include "statement/options.h"

#include <array>

#include "base/command_line.h"
#include "statement/formats/reader.h"

namespace tally::statement {

namespace {

// Turns the arguments of the statement command into a StatementOptions value, or into a usage
// error that names what is wrong. The table of options drives the shared command line parser, and
// the ids it gives back select the case that checks and stores each value. Operands are looked at
// only after the options, and not at all when help was asked for. No file is opened here: the
// statement and rules paths are only carried along. The help text is put together separately,
// around the list of formats the readers supply.
enum Option { Apply = 1, BookAll, Rules, Account, Window, Report, Help };

// Each entry holds the long name, the short letter (0 for none), whether an argument follows, and
// the id the switch in parseStatementArguments acts on. A new option needs an entry here, a larger
// array size and a case there.
constexpr std::array<OptionSpec, 7> Specs = {{
    {"apply", 0, false, Apply},
    {"book-all", 0, false, BookAll},
    {"rules", 0, true, Rules},
    {"account", 0, true, Account},
    {"window", 0, true, Window},
    {"report", 0, true, Report},
    {"help", 'h', false, Help},
}};

constexpr std::string_view HelpStart =
    "Usage: tallymate statement [--apply] [--book-all] [--rules FILE] [--account ID]\n"
    "                           [--window DAYS] [--report text|csv] STATEMENT\n"
    "Reads the bank's statement file STATEMENT (";

// After the list of formats, which the readers give.
constexpr std::string_view HelpRest =
    "\n"
    "with a rules file), matches its rows to the register of the current folder and\n"
    "reports what it found. Without --apply nothing is written.\n"
    "\n"
    "  --apply          clear the documents the statement matches for certain and book its\n"
    "                   fees and interest, in checkreg, balance and statement.seen at once\n"
    "  --book-all       book the other rows too: debits as cleared automatic withdrawals on\n"
    "                   the bank date, credits as automatic deposits\n"
    "  --rules FILE     the rules of a CSV statement (default: STATEMENT.rules); for\n"
    "                   another format, if blocks that say which rows are fees or interest\n"
    "  --account ID     the account to take from a file that holds several\n"
    "  --window DAYS    how far a withdrawal's date may be from the bank's, 0 to 14 (4)\n"
    "  --report FORMAT  text (the default) or csv\n"
    "  -h, --help       show this text\n"
    "\n"
    "Checks are matched by number, withdrawals by amount and nearest date, deposits by\n"
    "amount; a row that has no certain answer is left for you and never cleared. A row\n"
    "applied once is remembered in statement.seen and never applied again; one that a\n"
    "month's archive (CHKmmyy.ACV) holds is never booked or entered again.\n"
    "\n"
    "Exit status: 0 when every row is matched, booked, seen or archived and the balance\n"
    "error is 0.00; 3 when rows are left for you or the balance error is not 0.00; 1 on an\n"
    "error (nothing written) or a save not finished; 4 when the apply was made but the\n"
    "report could not be written; 2 on a usage error.\n";

// 0 to 14 written in digits, nothing else.
std::optional<int> windowDays(std::string_view text) {
  // Two characters at most keep the sum below 100, so it cannot overflow; "07" is taken as 7, but
  // "007" is refused.
  if (text.empty() || text.size() > 2) {
    return std::nullopt;
  }
  int days = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    // For "14" days goes from 1 to 1 * 10 + 4 = 14; "15" passes this loop and is refused by the
    // limit below.
    days = days * 10 + (c - '0');
  }
  if (days > LongestWindowDays) {
    return std::nullopt;
  }
  return days;
}

}  // namespace

std::string statementHelp() {
  // The first part ends inside an open parenthesis, which the formats continue and the last part
  // closes.
  return std::string(HelpStart) + listedFormats() + std::string(HelpRest);
}

ErrorOr<StatementOptions> parseStatementArguments(std::span<char* const> arguments) {
  const ParsedCommandLine parsed = parseCommandLine(arguments, Specs);
  // A command line the parser could not split is refused before any option is acted on.
  if (!parsed.error.empty()) {
    return Error::usage(parsed.error);
  }
  StatementOptions options;
  // Options are taken in the order given, so a repeated one overwrites the earlier value, and the
  // first bad value ends the reading.
  for (const ParsedOption& option : parsed.options) {
    switch (option.id) {
      case Apply:
        options.apply = true;
        break;
      case BookAll:
        options.bookAll = true;
        break;
      case Rules:
        if (option.argument.empty()) {
          // An empty name would still count as a given path and displace the default rules file
          // beside the statement.
          return Error::usage("option '--rules' needs a file name");
        }
        options.rulesPath = option.argument;
        break;
      case Account:
        options.accountId = option.argument;
        break;
      case Window:
        // The test is whether a number came back, not its value, so a window of 0 is accepted.
        if (const auto days = windowDays(option.argument)) {
          options.windowDays = *days;
        } else {
          return Error::usage("invalid window '" + option.argument + "' (0 to " +
                              std::to_string(LongestWindowDays) + " days)");
        }
        break;
      case Report:
        if (option.argument == "text") {
          options.report = ReportFormat::Text;
        } else if (option.argument == "csv") {
          options.report = ReportFormat::Csv;
        } else {
          return Error::usage("invalid report '" + option.argument + "' (text or csv)");
        }
        break;
      case Help:
        // The loop goes on, so a bad value after --help is still an error.
        options.help = true;
        break;
      default:
        break;
    }
  }
  // Help needs no statement file, so this comes before the operand checks; statementPath is then
  // left unset.
  if (options.help) {
    return options;
  }
  if (parsed.operands.empty()) {
    return Error::usage("missing statement file");
  }
  if (parsed.operands.size() > 1) {
    return Error::usage("one statement file at a time ('" + parsed.operands[1] +
                        "' is one too many)");
  }
  // An empty quoted argument counts as an operand and so gets past the check for a missing one.
  if (parsed.operands.front().empty()) {
    return Error::usage("the statement file's name is empty");
  }
  options.statementPath = parsed.operands.front();
  return options;
}

}  // namespace tally::statement
