// The built program in a real terminal (tmux) with printers that hang or fail: a command that
// never reads or never exits, one that reads a little and stops, one that fails, a FIFO whose
// reader stops. Every print job comes back within the printer's bound and says that its output
// was not printed; the command is gone afterwards; SIGTERM, SIGHUP and SIGINT during any of
// these waits end the program at once with the terminal given back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devices/printer_wait.h"
#include "support/case_name.h"
#include "support/temporary_folder.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using tally::test::readFile;
using tally::test::shellQuoted;
using tally::test::TmuxSession;
using SteadyClock = std::chrono::steady_clock;

// As tmux shows it, with the message's leading and trailing blanks dropped.
constexpr std::string_view LostJobMessage = "Printer Output NOT Printed";
// The longest a job may take with a printer that hangs: one bounded wait (for room or for the
// command's end), the grace of SIGTERM, and time for the screens.
constexpr milliseconds LongestJob = std::max(tally::PrinterStallLimit, tally::CommandExitLimit) +
                                    tally::CommandTerminateGrace + milliseconds{2000};
// The pipe size of the FIFO printer, the smallest there is, so that a register fills it.
constexpr int SmallPipe = 4096;

milliseconds since(SteadyClock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start);
}

// The program in a folder of its own, seeded from the examples and a register long enough to
// fill the FIFO's pipe, with TALLYMATE_PRINTER set; the shell around it notes the program's
// process id, its exit status and the terminal's modes before and after it.
class ProgramWithAPrinter : public testing::Test {
 protected:
  void TearDown() override {
    session_.reset();
    if (reader_ >= 0) {
      ::close(reader_);
    }
  }

  void start(const std::string& printer) {
    if (!tally::test::tmuxAvailable()) {
      GTEST_SKIP() << "tmux is not installed";
    }
    tally::test::copyExamplesTo(work());
    std::ofstream checkreg(work() / "checkreg", std::ios::binary | std::ios::app);
    for (int number = 2001; number <= 2150; ++number) {
      checkreg << "00" << number << ",01,10,\"Corner Market       \"\r\n";
    }
    checkreg.close();
    const std::string program =
        "TALLYMATE_PRINTER=" + shellQuoted(printer) + " sh -c " +
        shellQuoted("echo $$ >" + file("pid") + "; exec " + shellQuoted(TALLYMATE_BINARY));
    const std::string command = "cd " + shellQuoted(work()) + "; stty -g >" + file("before") +
                                "; " + program + "; echo $? >" + file("status") + "; stty -g >" +
                                file("after") + "; echo PROGRAM-ENDED; exec sleep 120";
    session_ = std::make_unique<TmuxSession>(folder_ / "socket", command);
    ASSERT_TRUE(session_->started());
    expectText("PRESS ANY KEY TO CONTINUE");
    press("x");
    expectText("Do you want bold printing");
    press("n");
    expectText("Press Choice");
  }

  // A FIFO printer with a reader that holds it open and never reads.
  std::string stalledFifo() {
    const fs::path path = folder_ / "printer.fifo";
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reader_, 0);
    EXPECT_EQ(::fcntl(reader_, F_SETPIPE_SZ, SmallPipe), SmallPipe);
    return path.string();
  }
  bool fifoFull() {
    int queued = 0;
    return reader_ >= 0 && ::ioctl(reader_, FIONREAD, &queued) == 0 && queued >= SmallPipe;
  }

  fs::path work() const { return folder_ / "work"; }
  std::string file(const std::string& name) const { return shellQuoted(folder_ / name); }
  // A printer command that first notes its process id.
  std::string command(const std::string& text) const {
    return "|echo $$ >" + file("command-pid") + "; " + text;
  }
  int commandPid() {
    const std::string pid = session_->waitForFile(folder_ / "command-pid");
    return pid.empty() ? -1 : std::stoi(pid);
  }
  // True once no process of the command's group is left, zombies included (a zombie still
  // takes signals).
  bool commandGone(int pid) {
    session_->waitFor([pid](const auto&) { return ::kill(-pid, 0) != 0; }, 2000);
    return ::kill(-pid, 0) != 0 && errno == ESRCH;
  }

  void press(const std::string& key) { session_->sendKeys({key}); }
  void typeLine(const std::string& text) {
    session_->sendKeys({text}, true);
    press("Enter");
  }
  void expectText(const std::string& text, int timeoutMilliseconds = 5000) {
    ASSERT_TRUE(session_->waitForText(text, timeoutMilliseconds)) << "waiting for: " << text << "\n"
                                                                  << session_->screenText();
  }

  // Main menu 4, the print choice, the alignment key: the register goes to the printer.
  void printTheRegister() {
    press("4");
    expectText("Do you want to PRINT the Account?");
    press("y");
    expectText("Check Printer Alignment then Press any key");
    press("Space");
  }
  // Main menu 8: one check for the first stored payee, then X ends the run.
  void printACheck() {
    press("8");
    expectText("Enter the First Check Number in the Printer:");
    typeLine("101");
    expectText("Enter the Date for this Check Run");
    typeLine("Jan 31");
    expectText("ENTER X,D,Q or #:");
    typeLine("1");
    expectText("Is That Correct? <Y/N>");
    press("y");
    expectText("Writing Check Number");
    session_->waitFor([](const auto& lines) {
      return lines.size() > 23 && lines[23].find("ENTER X,D,Q or #:") != std::string::npos;
    });
    typeLine("x");
  }

  void expectTerminalGivenBack() {
    EXPECT_TRUE(session_->waitForText("PROGRAM-ENDED")) << session_->screenText();
    EXPECT_EQ(session_->display("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1")
        << "alternate screen left, cursor shown, autowrap on again";
    const std::string before = session_->waitForFile(folder_ / "before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(session_->waitForFile(folder_ / "after"), before) << "the modes, as stty -g has them";
  }

  const tally::test::TemporaryFolder temporary_{"tallymate-printer"};
  const fs::path folder_ = temporary_.path();
  std::unique_ptr<TmuxSession> session_;
  int reader_ = -1;
};

// --- Printers that hang or fail -----------------------------------------------------------

enum class Printer { NeverReads, ReadsALittle, ExitsWithFailure, Fails, StalledFifo };
enum class Job { Register, CheckRun };

struct LostJobCase {
  const char* name;
  Printer printer;
  Job job;
  // Goes on past the message's pause to the main menu and ends with E (left out where the
  // printer's wait already made the test long).
  bool thenEnds;
};

class ALostJob : public ProgramWithAPrinter, public testing::WithParamInterface<LostJobCase> {};

TEST_P(ALostJob, ComesBackWithinTheBoundAndIsSaid) {
  const LostJobCase& job = GetParam();
  switch (job.printer) {
    case Printer::NeverReads:
      start(command("sleep 1000"));
      break;
    case Printer::ReadsALittle:
      start(command("head -c 100 >/dev/null; sleep 1000"));
      break;
    case Printer::ExitsWithFailure:
      start(command("cat >/dev/null; exit 3"));
      break;
    case Printer::Fails:
      start("|false");
      break;
    case Printer::StalledFifo:
      start(stalledFifo());
      break;
  }
  if (IsSkipped() || HasFatalFailure()) {
    return;
  }

  const auto begin = SteadyClock::now();
  if (job.job == Job::Register) {
    printTheRegister();
  } else {
    printACheck();
  }
  expectText(std::string(LostJobMessage), static_cast<int>(LongestJob.count()));
  const milliseconds waited = since(begin);
  RecordProperty("waitedMilliseconds", static_cast<int>(waited.count()));
  EXPECT_LT(waited, LongestJob);
  const std::vector<std::string> shown = session_->capture();
  ASSERT_GT(shown.size(), 21u);
  EXPECT_EQ(shown[21].find(LostJobMessage), 10u) << "at row 22, column 11, after a red blank";
  if (job.printer == Printer::StalledFifo) {
    EXPECT_TRUE(fifoFull()) << "the printer took what it could";
  } else if (job.printer != Printer::Fails) {
    EXPECT_TRUE(commandGone(commandPid()));
  }
  if (!job.thenEnds) {
    return;
  }

  // The program goes on as usual and ends as usual.
  expectText("Press Choice");
  press("e");
  EXPECT_EQ(session_->waitForFile(folder_ / "status"), "0\n") << session_->screenText();
  expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, ALostJob,
    testing::Values(LostJobCase{"NeverReads", Printer::NeverReads, Job::Register, false},
                    LostJobCase{"ReadsALittle", Printer::ReadsALittle, Job::Register, false},
                    LostJobCase{"StalledFifo", Printer::StalledFifo, Job::Register, false},
                    LostJobCase{"ExitsWithFailure", Printer::ExitsWithFailure, Job::Register, true},
                    LostJobCase{"Fails", Printer::Fails, Job::Register, true},
                    LostJobCase{"CheckRunExitsWithFailure", Printer::ExitsWithFailure,
                                Job::CheckRun, true}),
    tally::test::CaseName{});

// --- Signals during a printer wait ----------------------------------------------------------

struct SignalCase {
  const char* name;
  int signal;
  Printer printer;
};

class ASignalDuringAPrinterWait : public ProgramWithAPrinter,
                                  public testing::WithParamInterface<SignalCase> {};

TEST_P(ASignalDuringAPrinterWait, EndsTheProgramAtOnceWithTheTerminalGivenBack) {
  const SignalCase& signal = GetParam();
  start(signal.printer == Printer::StalledFifo ? stalledFifo() : command("sleep 1000"));
  if (IsSkipped() || HasFatalFailure()) {
    return;
  }
  const std::string pid = session_->waitForFile(folder_ / "pid");
  ASSERT_FALSE(pid.empty());
  printTheRegister();
  // The program is in its wait once the printer holds what it can take.
  int commandGroup = -1;
  if (signal.printer == Printer::StalledFifo) {
    session_->waitFor([this](const auto&) { return fifoFull(); });
    ASSERT_TRUE(fifoFull());
  } else {
    commandGroup = commandPid();
    ASSERT_GT(commandGroup, 0);
  }

  const auto begin = SteadyClock::now();
  ASSERT_EQ(::kill(std::stoi(pid), signal.signal), 0);
  EXPECT_EQ(session_->waitForFile(folder_ / "status"), std::to_string(128 + signal.signal) + "\n")
      << session_->screenText();
  const milliseconds waited = since(begin);
  RecordProperty("waitedMilliseconds", static_cast<int>(waited.count()));
  EXPECT_LT(waited, tally::CommandTerminateGrace + milliseconds{1500});
  expectTerminalGivenBack();
  if (commandGroup > 0) {
    EXPECT_TRUE(commandGone(commandGroup));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, ASignalDuringAPrinterWait,
    testing::Values(SignalCase{"SIGTERMWaitingForTheCommand", SIGTERM, Printer::NeverReads},
                    SignalCase{"SIGINTWaitingForTheCommand", SIGINT, Printer::NeverReads},
                    SignalCase{"SIGHUPWaitingForAStalledFifo", SIGHUP, Printer::StalledFifo},
                    SignalCase{"SIGTERMWaitingForAStalledFifo", SIGTERM, Printer::StalledFifo}),
    tally::test::CaseName{});

}  // namespace
