// The command line as GNU programs read it: --help (or -h) and --version print and succeed, and
// fail when what they print cannot be written; a wrong option, a missing or unwanted argument
// or an extra word is a usage error that says what was wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

struct Outcome {
  int status = -1;
  std::string output;
};

// The program's standard error, and its standard output unless `standardOutput` names a file.
Outcome runProgram(const std::string& arguments, const std::string& standardOutput = "") {
  const std::string outputRedirect = standardOutput.empty() ? "" : " >" + standardOutput;
  const std::string command = std::string("'") + TALLYMATE_BINARY + "' " + arguments + " 2>&1" +
                              outputRedirect + " </dev/null";
  Outcome outcome;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return outcome;
  }
  char buffer[512];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    outcome.output.append(buffer, got);
  }
  const int status = ::pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

ProgramRun runWithArguments(const std::vector<std::string>& arguments) {
  const TemporaryFolder folder("tallymate-args");
  std::vector<std::string> command{TALLYMATE_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runProgramIn(folder.path(), command);
}

const std::string UsageLines =
    "Usage: tallymate [OPTION]\n"
    "  or:  tallymate export [OPTION]...\n"
    "  or:  tallymate statement [OPTION]... STATEMENT\n";

const std::string VersionText = std::string("tallymate ") + TALLYMATE_VERSION +
                                "\n"
                                "Copyright (C) 2026 the tallymate authors.\n"
                                "License MIT: <https://opensource.org/license/mit>.\n"
                                "This is free software: you are free to change and redistribute "
                                "it.\n"
                                "There is NO WARRANTY, to the extent permitted by law.\n";

TEST(CommandLine, HelpAndVersion) {
  const Outcome help = runProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("TALLYMATE_PRINTER"), std::string::npos);
  const Outcome shortHelp = runProgram("-h");
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.output, help.output);
  const Outcome version = runProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, VersionText);
}

// The copyright that --version gives is the one the licence gives.
TEST(CommandLine, VersionNamesTheLicencesHolder) {
  const std::string licence = readFile(std::filesystem::path(TALLYMATE_SOURCE_DIR) / "LICENSE");
  ASSERT_NE(licence.find("MIT License"), std::string::npos);
  EXPECT_NE(licence.find("Copyright (c) 2026 the tallymate authors\n"), std::string::npos);
  EXPECT_NE(VersionText.find("Copyright (C) 2026 the tallymate authors."), std::string::npos);
}

TEST(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
  for (const char* arguments : {"--help", "-h", "--version"}) {
    const Outcome outcome = runProgram(arguments, "/dev/full");
    EXPECT_EQ(outcome.status, 1) << arguments;
    EXPECT_NE(outcome.output.find("tallymate: standard output: No space left on device"),
              std::string::npos)
        << arguments << ": " << outcome.output;
  }
}

// What is printed for each line: the help, the version, or a usage error on standard error.
enum class Answer { Help, Version, UsageError };

struct LineCase {
  const char* name;
  std::vector<std::string> arguments;
  Answer answer;
  // For a usage error, the first line of standard error after "tallymate: ".
  std::string error;
};

// Named in the test's output by its name, not by its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgramLineCases : public testing::TestWithParam<LineCase> {};

TEST_P(ProgramLineCases, AnswerAsGnuProgramsDo) {
  const LineCase& c = GetParam();
  const ProgramRun run = runWithArguments(c.arguments);
  switch (c.answer) {
    case Answer::Help:
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(run.output.starts_with(UsageLines)) << run.output;
      EXPECT_EQ(run.errors, "");
      break;
    case Answer::Version:
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.output, VersionText);
      EXPECT_EQ(run.errors, "");
      break;
    case Answer::UsageError:
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.output, "");
      EXPECT_EQ(run.errors,
                "tallymate: " + c.error + "\nTry 'tallymate --help' for more information.\n");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramLineCases,
    testing::Values(
        LineCase{"help", {"--help"}, Answer::Help, ""},
        LineCase{"help_short", {"-h"}, Answer::Help, ""},
        LineCase{"help_abbreviated", {"--he"}, Answer::Help, ""},
        LineCase{"help_twice", {"-hh"}, Answer::Help, ""},
        LineCase{"first_of_help_and_version", {"--help", "--version"}, Answer::Help, ""},
        LineCase{"first_of_version_and_help", {"--version", "-h"}, Answer::Version, ""},
        LineCase{"help_before_a_wrong_option", {"-h", "--bogus"}, Answer::Help, ""},
        LineCase{"help_among_operands", {"checkreg", "--help"}, Answer::Help, ""},
        LineCase{"version", {"--version"}, Answer::Version, ""},
        LineCase{"version_abbreviated", {"--vers"}, Answer::Version, ""},
        LineCase{"unknown_long", {"--bogus"}, Answer::UsageError, "unrecognized option '--bogus'"},
        LineCase{"unknown_short", {"-x"}, Answer::UsageError, "invalid option -- 'x'"},
        LineCase{"version_has_no_short_form", {"-v"}, Answer::UsageError, "invalid option -- 'v'"},
        LineCase{"wrong_option_before_help",
                 {"--bogus", "--help"},
                 Answer::UsageError,
                 "unrecognized option '--bogus'"},
        LineCase{"argument_to_help",
                 {"--help=yes"},
                 Answer::UsageError,
                 "option '--help' doesn't allow an argument"},
        LineCase{"extra_word", {"checkreg"}, Answer::UsageError, "extra operand 'checkreg'"},
        LineCase{"lone_dash", {"-"}, Answer::UsageError, "extra operand '-'"},
        LineCase{"option_after_double_dash",
                 {"--", "--help"},
                 Answer::UsageError,
                 "extra operand '--help'"},
        // A command is the first word or none.
        LineCase{"command_after_double_dash",
                 {"--", "export"},
                 Answer::UsageError,
                 "extra operand 'export'"}),
    CaseName{});

// With nothing to act on, the program starts, and without a terminal says it needs one.
TEST(CommandLine, WithoutATerminalItSaysSo) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
    const ProgramRun run = runWithArguments(arguments);
    EXPECT_EQ(run.status, 1) << arguments.size();
    EXPECT_EQ(run.errors, "tallymate: standard input and output must be a terminal\n");
  }
}

}  // namespace
}  // namespace tally::test
