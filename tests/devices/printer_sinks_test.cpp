#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "devices/printer.h"
#include "devices/printer_sinks.h"
#include "support/temporary_folder.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

using test::readFile;

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

class PrinterSinks : public ::testing::Test {
 protected:
  const test::TemporaryFolder temporary_{"tallymate-printer"};
  const fs::path folder_ = temporary_.path();
};

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Short limits, so that a printer that hangs costs the test a moment only.
PrinterWaits shortWaits() {
  PrinterWaits waits;
  waits.stallLimit = milliseconds{300};
  waits.exitLimit = milliseconds{300};
  return waits;
}

milliseconds since(SteadyClock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start);
}

// Each test runs in a process of its own: after a job no child of it is left, not even a
// zombie.
bool noChildLeft() {
  return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

// More than any pipe holds, so that a reader that stops is met.
const std::string ManyPages(1 << 20, 'x');

struct HangingCommand {
  const char* command;
  bool jobFits;  // the job fits the pipe, so only the end of the job waits
};

// Each hangs at a different wait; every one costs the job and a bounded time, and the command
// is gone afterwards. The SIGKILL after the grace ends one that ignores SIGTERM.
TEST_F(PrinterSinks, ACommandThatHangsCostsTheJobAndABoundedWait) {
  const HangingCommand cases[] = {
      {"sleep 1000", false},                               // never reads, never exits
      {"head -c 100 >/dev/null; sleep 1000", false},       // reads a little, then stops
      {"cat >/dev/null; sleep 1000", true},                // reads all, never exits
      {"trap '' TERM; cat >/dev/null; sleep 1000", true},  // and ignores SIGTERM
  };
  const PrinterWaits waits = shortWaits();
  for (const HangingCommand& hanging : cases) {
    SCOPED_TRACE(hanging.command);
    CommandPrinterSink sink(hanging.command, waits);
    Printer printer(sink);
    const auto start = SteadyClock::now();
    printer.text(hanging.jobFits ? "a short job" : ManyPages);
    EXPECT_FALSE(printer.endJob());
    EXPECT_LT(since(start),
              waits.stallLimit + waits.exitLimit + CommandTerminateGrace + milliseconds{700});
    EXPECT_TRUE(noChildLeft());
  }
}

// True while the process `pid` runs: a zombie (an orphan its new parent has not reaped yet)
// runs no more.
bool running(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t nameEnd = stat.rfind(')');
  return nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] != 'Z';
}

// The command ends well and the job counts as printed, but what it started in the background
// does not outlive the job: SIGTERM ends the first; the second ignores it and is killed after
// the grace.
TEST_F(PrinterSinks, WhatACommandLeftRunningEndsWithTheJob) {
  const fs::path started = folder_ / "started";
  const std::string tellPid = " echo $! >'" + started.string() + "';";
  for (const std::string& background :
       {std::string("nohup sleep 600 &"), std::string("(trap '' TERM; exec sleep 600) &")}) {
    SCOPED_TRACE(background);
    CommandPrinterSink sink(background + tellPid + " cat >/dev/null", shortWaits());
    Printer printer(sink);
    printer.text("a short job");
    EXPECT_TRUE(printer.endJob());
    const std::string pid = readFile(started);
    ASSERT_FALSE(pid.empty());
    EXPECT_FALSE(running(std::stoi(pid))) << "sleep " << pid << " outlived the job";
    EXPECT_TRUE(noChildLeft());
    fs::remove(started);
  }
}

TEST_F(PrinterSinks, ARequestToEndCutsTheWaitsShort) {
  for (const bool jobFits : {false, true}) {
    SCOPED_TRACE(jobFits ? "waiting for the end" : "waiting to write");
    const auto start = SteadyClock::now();
    PrinterWaits waits;
    waits.stallLimit = waits.exitLimit = milliseconds{60000};
    waits.endRequested = [start] { return since(start) > milliseconds{200}; };
    CommandPrinterSink sink("sleep 1000", waits);
    Printer printer(sink);
    printer.text(jobFits ? "a short job" : ManyPages);
    EXPECT_FALSE(printer.endJob());
    EXPECT_LT(since(start), milliseconds{1500});
    EXPECT_TRUE(noChildLeft());
  }
}

// A FIFO whose reader stops loses the rest of the job after one bounded wait; one whose reader
// left fails the write at once, with no SIGPIPE to end the program.
TEST_F(PrinterSinks, AFifoWhoseReaderStopsOrLeavesCostsOnlyTheJob) {
  const fs::path path = folder_ / "printer.fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  for (const bool readerLeaves : {false, true}) {
    SCOPED_TRACE(readerLeaves ? "the reader leaves" : "the reader stops");
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const PrinterWaits waits = shortWaits();
    FilePrinterSink sink(path, waits);
    ASSERT_TRUE(sink.open());
    if (readerLeaves) {
      ::close(reader);
    }
    const auto start = SteadyClock::now();
    EXPECT_FALSE(sink.write(ManyPages));
    EXPECT_FALSE(sink.write("more")) << "the rest of the job is lost";
    sink.close();
    EXPECT_LT(since(start), waits.stallLimit + milliseconds{500});
    if (!readerLeaves) {
      ::close(reader);
    }
  }
}

TEST_F(PrinterSinks, AFileSinkAppendsEveryJob) {
  const fs::path path = folder_ / "printer.prn";
  FilePrinterSink sink(path);
  Printer printer(sink);
  printer.text("first");
  printer.lineEnd();
  EXPECT_TRUE(printer.endJob());
  printer.text("second");
  printer.lineEnd();
  EXPECT_TRUE(printer.endJob());
  EXPECT_EQ(readFile(path), "first\r\nsecond\r\n");
}

// What was printed is as private as the register it came from.
TEST_F(PrinterSinks, ANewPrinterFileIsPrivateToTheUser) {
  const fs::path path = folder_ / "printer.prn";
  FilePrinterSink sink(path);
  Printer printer(sink);
  printer.text("cheque");
  EXPECT_TRUE(printer.endJob());
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600 & ~currentUmask());
}

TEST_F(PrinterSinks, AFileThatCannotBeOpenedLosesTheOutputOnly) {
  FilePrinterSink sink(folder_ / "missing" / "printer.prn");
  EXPECT_FALSE(sink.open());
  EXPECT_FALSE(sink.write("x"));
  Printer printer(sink);
  printer.text("lost");
  EXPECT_FALSE(printer.endJob());
  EXPECT_EQ(printer.position(), 0);
}

TEST_F(PrinterSinks, AFifoThatNobodyReadsFailsAtOnce) {
  const fs::path path = folder_ / "printer.fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  FilePrinterSink sink(path);
  EXPECT_FALSE(sink.open()) << "opening must not wait for a reader";
  Printer printer(sink);
  printer.text("lost");
  printer.lineEnd();
  EXPECT_FALSE(printer.endJob());
}

TEST_F(PrinterSinks, ACommandReceivesTheJobOnItsInput) {
  const fs::path out = folder_ / "out.txt";
  auto sink = printerSinkFromEnvironment(("|cat > '" + out.string() + "'").c_str());
  ASSERT_NE(dynamic_cast<CommandPrinterSink*>(sink.get()), nullptr);
  Printer printer(*sink);
  printer.doubleStrikeOn();
  printer.text("Pay to the order of");
  printer.lineEnd();
  EXPECT_TRUE(printer.endJob());
  EXPECT_EQ(readFile(out), "\x1bGPay to the order of\r\n") << "complete once the job has ended";

  printer.text("again");
  EXPECT_TRUE(printer.endJob());
  EXPECT_EQ(readFile(out), "again") << "every job runs the command anew";
}

TEST_F(PrinterSinks, ACommandThatCannotRunCostsOnlyTheOutput) {
  CommandPrinterSink sink("/nonexistent/printer-program");
  ASSERT_TRUE(sink.open()) << "the shell itself starts";
  // Far more than a pipe holds, so that the writes meet the closed pipe.
  const std::string page(1 << 20, 'x');
  bool allWritten = true;
  for (int k = 0; k < 4; ++k) {
    allWritten = sink.write(page) && allWritten;
  }
  EXPECT_FALSE(allWritten);
  EXPECT_FALSE(sink.close());
}

TEST_F(PrinterSinks, ACommandThatFailsIsReportedByClose) {
  CommandPrinterSink sink("cat > /dev/null; exit 3");
  ASSERT_TRUE(sink.open());
  EXPECT_TRUE(sink.write("text"));
  EXPECT_FALSE(sink.close());
  EXPECT_FALSE(sink.close()) << "closing twice is harmless";
}

TEST_F(PrinterSinks, ACommandThatStopsReadingDoesNotStopThePrinter) {
  CommandPrinterSink sink("exit 0");
  Printer printer(sink);
  const std::string line(79, 'x');
  for (int k = 0; k < 20000; ++k) {
    printer.text(line);
    printer.lineEnd();
  }
  EXPECT_FALSE(printer.endJob());
  EXPECT_EQ(printer.position(), 0);
}

TEST_F(PrinterSinks, TheSettingChoosesTheSink) {
  EXPECT_NE(dynamic_cast<FilePrinterSink*>(printerSinkFromEnvironment(nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<FilePrinterSink*>(printerSinkFromEnvironment("").get()), nullptr);
  EXPECT_NE(dynamic_cast<CommandPrinterSink*>(printerSinkFromEnvironment("|lpr").get()), nullptr);

  const fs::path named = folder_ / "named.prn";
  auto sink = printerSinkFromEnvironment(named.c_str());
  ASSERT_NE(dynamic_cast<FilePrinterSink*>(sink.get()), nullptr);
  ASSERT_TRUE(sink->open());
  sink->write("to the named file");
  sink->close();
  EXPECT_EQ(readFile(named), "to the named file");
}

}  // namespace
// The program ends at once in the middle of a check run: the command keeps what it got and
// finishes on its own, neither waited for nor stopped.
TEST_F(PrinterSinks, AnAbandonedJobIsLeftToTheCommand) {
  const fs::path out = folder_ / "out.txt";
  const fs::path done = folder_ / "done";
  const auto started = std::chrono::steady_clock::now();
  {
    CommandPrinterSink sink("cat > '" + out.string() + "'; sleep 1; touch '" + done.string() + "'");
    ASSERT_TRUE(sink.open());
    ASSERT_TRUE(sink.write("first check"));
    sink.abandon();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900))
      << "nothing is waited for";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(done) && std::chrono::steady_clock::now() < deadline) {
    ::usleep(20000);
  }
  EXPECT_TRUE(fs::exists(done)) << "the command was not stopped";
  EXPECT_EQ(readFile(out), "first check");
}

}  // namespace tally
