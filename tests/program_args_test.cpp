// The command line: --help (or -h) and --version print and succeed, and fail when what they print
// cannot be written; anything else is a usage error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

TEST(CommandLine, HelpAndVersion) {
  const Outcome help = runProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("TALLYMATE_PRINTER"), std::string::npos);
  const Outcome shortHelp = runProgram("-h");
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.output, help.output);
  const Outcome version = runProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("tallymate ") + TALLYMATE_VERSION + "\n");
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

TEST(CommandLine, OtherArgumentsAreAUsageError) {
  for (const char* arguments : {"-x", "checkreg", "--help --version", "-hh", "-h -h"}) {
    const Outcome outcome = runProgram(arguments);
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_EQ(outcome.output, "usage: tallymate [-h | --help | --version]\n") << arguments;
  }
}

TEST(CommandLine, WithoutATerminalItSaysSo) {
  const Outcome outcome = runProgram("");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.output.find("terminal"), std::string::npos);
}

}  // namespace
