#include "base/command_line.h"

#include <getopt.h>

#include <cstdio>

namespace tally {

namespace {

// Long options without a short letter are told apart by ids past every char.
constexpr int LongOnlyBase = 256;

int getoptValue(const OptionSpec& spec, std::size_t index) {
  return spec.shortName != 0 ? static_cast<unsigned char>(spec.shortName)
                             : LongOnlyBase + static_cast<int>(index);
}

const OptionSpec* specOfValue(std::span<const OptionSpec> specs, int value) {
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (getoptValue(specs[i], i) == value) {
      return &specs[i];
    }
  }
  return nullptr;
}

}  // namespace

ParsedCommandLine parseCommandLine(std::span<char* const> arguments,
                                   std::span<const OptionSpec> specs) {
  // getopt reads argv[0] as the program's name and may permute the rest, so it works on a
  // copy; the strings themselves stay where they are.
  std::string programName = "tallymate";
  std::vector<char*> argv{programName.data()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back(nullptr);

  // The long names must outlive the parse: getopt keeps pointers into them.
  std::vector<std::string> longNames;
  longNames.reserve(specs.size());
  std::vector<option> longOptions;
  // ':' first: a missing argument is told from an unknown option, and getopt prints nothing.
  std::string shortOptions = ":";
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const OptionSpec& spec = specs[i];
    if (!spec.longName.empty()) {
      longNames.emplace_back(spec.longName);
      longOptions.push_back(option{longNames.back().c_str(),
                                   spec.takesArgument ? required_argument : no_argument, nullptr,
                                   getoptValue(spec, i)});
    }
    if (spec.shortName != 0) {
      shortOptions += spec.shortName;
      if (spec.takesArgument) {
        shortOptions += ':';
      }
    }
  }
  longOptions.push_back(option{nullptr, 0, nullptr, 0});

  ParsedCommandLine parsed;
  opterr = 0;
  // 0, not 1: getopt starts afresh, as a second parse in one process needs.
  optind = 0;
  const int argc = static_cast<int>(argv.size()) - 1;
  for (;;) {
    const int value =
        getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
    if (value == -1) {
      break;
    }
    const std::string given = optind >= 1 && optind <= argc ? argv[optind - 1] : "";
    if (value == '?' || value == ':') {
      const bool longForm = given.starts_with("--");
      if (value == ':') {
        parsed.error = longForm ? "option '" + given + "' requires an argument"
                                : std::string("option requires an argument -- '") +
                                      static_cast<char>(optopt) + "'";
      } else if (longForm && optopt != 0) {
        parsed.error =
            "option '" + given.substr(0, given.find('=')) + "' doesn't allow an argument";
      } else if (longForm || optopt == 0) {
        parsed.error = "unrecognized option '" + given + "'";
      } else {
        parsed.error = std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
      }
      return parsed;
    }
    const OptionSpec* spec = specOfValue(specs, value);
    parsed.options.push_back(
        ParsedOption{spec != nullptr ? spec->id : 0, optarg != nullptr ? optarg : ""});
  }
  for (int i = optind; i < argc; ++i) {
    parsed.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
  }
  return parsed;
}

int usageError(std::string_view command, std::string_view message) {
  const std::string program = command.empty() ? "tallymate" : "tallymate " + std::string(command);
  std::fprintf(stderr, "tallymate: %.*s\nTry '%s --help' for more information.\n",
               static_cast<int>(message.size()), message.data(), program.c_str());
  return 2;
}

}  // namespace tally
