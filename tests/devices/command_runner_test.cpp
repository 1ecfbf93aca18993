// Programs run by their arguments: the exit status decides, a program missing on PATH fails,
// nothing is read from a shell string, and one that does not end is ended within the limit.
#include "devices/command_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace tally {
namespace {

using namespace std::chrono_literals;

TEST(CommandRunner, TheExitStatusDecides) {
  ProcessRunner runner;
  EXPECT_TRUE(runner.run(std::vector<std::string>{"true"}));
  EXPECT_FALSE(runner.run(std::vector<std::string>{"false"}));
  EXPECT_FALSE(runner.run(std::vector<std::string>{"tallymate-no-such-program"}));
  EXPECT_FALSE(runner.run(std::vector<std::string>{}));
}

TEST(CommandRunner, ArgumentsAreNeverReadByAShell) {
  test::TemporaryFolder folder("tallymate-runner");
  const std::filesystem::path mark = folder.path() / "mark";
  ProcessRunner runner;
  // The title of a sheet could hold anything the user typed.
  EXPECT_TRUE(runner.run(
      std::vector<std::string>{"echo", "checks 7001; touch " + mark.string() + " $(id)"}));
  EXPECT_FALSE(std::filesystem::exists(mark));
}

TEST(CommandRunner, AProgramThatDoesNotEndIsEndedWithinTheLimit) {
  PrinterWaits waits;
  waits.exitLimit = 200ms;
  ProcessRunner runner(waits);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(runner.run(std::vector<std::string>{"sleep", "30"}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace tally
