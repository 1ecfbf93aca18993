#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/command_line.h"

namespace tally {
namespace {

enum { Format = 1, Output, Help };
const OptionSpec Specs[] = {
    {"format", 0, true, Format}, {"output", 'o', true, Output}, {"help", 'h', false, Help}};

ParsedCommandLine parse(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  return parseCommandLine(argv, Specs);
}

struct Case {
  const char* name;
  std::vector<std::string> words;
  std::vector<std::pair<int, std::string>> options;
  std::vector<std::string> operands;
  std::string error;
};

class CommandLineCases : public testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, ParseAsGetoptDoes) {
  const Case& c = GetParam();
  const ParsedCommandLine parsed = parse(c.words);
  EXPECT_EQ(parsed.error, c.error);
  std::vector<std::pair<int, std::string>> options;
  for (const ParsedOption& option : parsed.options) {
    options.emplace_back(option.id, option.argument);
  }
  EXPECT_EQ(options, c.options);
  EXPECT_EQ(parsed.operands, c.operands);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineCases,
    testing::Values(
        Case{"short_joined", {"-oFILE"}, {{Output, "FILE"}}, {}, ""},
        Case{"short_apart", {"-o", "FILE"}, {{Output, "FILE"}}, {}, ""},
        Case{"long_with_equals", {"--output=FILE"}, {{Output, "FILE"}}, {}, ""},
        Case{"long_abbreviated", {"--form", "csv"}, {{Format, "csv"}}, {}, ""},
        Case{"operands_among_options", {"a", "-h", "b"}, {{Help, ""}}, {"a", "b"}, ""},
        Case{"double_dash_ends_options", {"--", "-h"}, {}, {"-h"}, ""},
        Case{"unknown_long", {"--bogus"}, {}, {}, "unrecognized option '--bogus'"},
        Case{"unknown_short", {"-x"}, {}, {}, "invalid option -- 'x'"},
        Case{"missing_long_argument",
             {"--output"},
             {},
             {},
             "option '--output' requires an argument"},
        Case{"missing_short_argument", {"-o"}, {}, {}, "option requires an argument -- 'o'"},
        Case{"argument_not_allowed",
             {"--help=yes"},
             {},
             {},
             "option '--help' doesn't allow an argument"}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(CommandLine, ASecondParseStartsAfresh) {
  EXPECT_EQ(parse({"-o", "a", "b"}).operands, std::vector<std::string>{"b"});
  EXPECT_EQ(parse({"c", "-o", "d"}).operands, std::vector<std::string>{"c"});
}

}  // namespace
}  // namespace tally
