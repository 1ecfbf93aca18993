// Printing through a command, as with TALLYMATE_PRINTER='|lp -o raw': each job reaches the
// command as one stream, and a command that fails never stops the program or a booking.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/virtual_console.h"
#include "devices/clock.h"
#include "devices/printer.h"
#include "devices/printer_sinks.h"
#include "session/session.h"
#include "support/memory_file_layer.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

class PrintingThroughACommand : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tallymate-print-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string jobFile(int job) const { return (folder_ / ("job" + std::to_string(job))).string(); }
  std::string read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the program from `first` with a printer that runs `command` for each job.
  void run(const std::string& command, Screen first) {
    CommandPrinterSink sink(command);
    Printer printer(sink);
    Session session(files, printer, clock);
    session.AccountNames[5] = "Water & Sewer";
    for (const RegisterEntry& entry : entries) {
      session.Register.append(entry);
    }
    runUntilKeysEnd(session, console, first);
    finalEntryCount = session.Register.entryCount();
    finalBalance = session.balance;
    // Each test checks what the command received, whether the job was lost or not.
    static_cast<void>(printer.endJob());
  }

  std::filesystem::path folder_;
  VirtualConsole console;
  MemoryFileLayer files;
  FixedClock clock{CalendarDate{2026, 12, 23}};
  std::vector<RegisterEntry> entries{{1234, 5, 12.5f, "ACME HARDWARE"}};
  int finalEntryCount = 0;
  float finalBalance = 0;
};

TEST_F(PrintingThroughACommand, EachPrintedRegisterIsOneJob) {
  // The command numbers its jobs: each run of it writes a file of its own.
  const std::string command =
      "n=1; while [ -e '" + jobFile(0) + "'$n ]; do n=$((n+1)); done; cat > '" + jobFile(0) + "'$n";
  console.type(" ");    // the alignment prompt
  console.type("4Y ");  // List/Print Account, print, the alignment prompt again
  run(command, Screen::PrintAccount);
  const std::string first = read(jobFile(0) + "1");
  EXPECT_EQ(first, read(jobFile(0) + "2"));
  EXPECT_FALSE(std::filesystem::exists(jobFile(0) + "3"));
  EXPECT_NE(first.find("TALLYMATE ACCOUNT"), std::string::npos);
  EXPECT_NE(
      first.find("\r\n           1234        12.50     ACME HARDWARE            Water & Sewer\r\n"),
      std::string::npos)
      << first;
  EXPECT_EQ(first.back(), '\n');
  EXPECT_EQ(first.substr(first.size() - 3), "\x0c\r\n");
}

TEST_F(PrintingThroughACommand, AFailingCommandLosesNoBookedCheck) {
  for (const std::string command :
       {"exit 3", "/nonexistent/printer-command", "sleep 0; exec 0<&-"}) {
    console.typeLine("3001");    // the first check number
    console.typeLine("Dec 23");  // the run date
    console.typeLine("q");       // another payee
    for (const char* line : {"Corner Market", "1 Main St.", "Hometown", "Food", "25"}) {
      console.typeLine(line);
    }
    console.typeLine("1");  // the account code
    console.type("Y");      // booked and printed
    console.typeLine("X");
    run(command, Screen::CheckPrinter);
    EXPECT_EQ(finalEntryCount, 2) << command;
    EXPECT_EQ(finalBalance, -25.0f) << command;
    EXPECT_EQ(console.keysLeft(), 0u) << command;
  }
}

}  // namespace
}  // namespace tally::test
