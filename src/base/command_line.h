// The command line as GNU programs read it: getopt_long underneath, so `--` ends the options,
// `-oFILE`, `-o FILE`, `--output=FILE` and `--output FILE` are one option, long names may be
// abbreviated while they stay unique, and operands may stand among the options.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

struct OptionSpec {
  // The long name without its dashes ("output"); empty for a short option alone.
  std::string_view longName;
  // The short letter ('o'), or 0 for a long option alone.
  char shortName = 0;
  bool takesArgument = false;
  // What the parse gives back for it.
  int id = 0;
};

struct ParsedOption {
  int id = 0;
  std::string argument;
};

struct ParsedCommandLine {
  // In the order given.
  std::vector<ParsedOption> options;
  std::vector<std::string> operands;
  // What was wrong, worded as getopt words it ("unrecognized option '--bogus'"); empty when
  // the line parsed.
  std::string error;
};

// `arguments` are those after the program's name (or after the command's word).
ParsedCommandLine parseCommandLine(std::span<char* const> arguments,
                                   std::span<const OptionSpec> specs);

// Says a usage error on the standard error and gives the exit status of one, 2:
//   tallymate: MESSAGE
//   Try 'tallymate COMMAND --help' for more information.
// `command` is empty for the program itself ("Try 'tallymate --help' …").
int usageError(std::string_view command, std::string_view message);

}  // namespace tally
