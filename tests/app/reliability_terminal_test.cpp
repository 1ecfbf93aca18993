// The built program in a real terminal (tmux), under signals, resizes and the control keys:
// SIGINT, SIGTERM and SIGHUP at the main menu, in the middle of a typed answer and during a
// timed pause give the terminal back as it was, end with 128 + the signal, and leave every
// file as the last save wrote it; so do SIGUSR1, SIGALRM and SIGXCPU; SIGTSTP gives the
// terminal back while the program is stopped and SIGCONT brings its screen back whole; a
// resize repaints the screen; Ctrl-C, Ctrl-D, Ctrl-Z and Ctrl-\ are keys that end nothing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/temporary_folder.h"
#include "support/tmux_session.h"

namespace {

using tally::test::shellQuoted;
using tally::test::TmuxSession;

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using FolderContents = std::map<std::string, std::string>;

FolderContents contentsOf(const fs::path& folder) {
  FolderContents contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = readFile(entry.path());
  }
  return contents;
}

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The main menu as tmux shows it (trailing blanks dropped), rows 3 to 13.
const std::vector<std::string> MenuBox = {
    "                          ╔═════════════════════════╗",
    "                          ║   TALLYMATE MAIN MENU   ║",
    "             ╔════════════╩═════════════════════════╩════════════╗",
    "             ║                                                   ║",
    "             ║  1. Enter Checks           6. Rectify Statement   ║",
    "             ║  2. Enter Deposits         7. Summarize Returns   ║",
    "             ║  3. Enter Withdrawals      8. Write Auto Checks   ║",
    "             ║  4. List/Print Account     9. Manual File Output  ║",
    "             ║  5. Sort Check File        E. END This Session    ║",
    "             ║                                                   ║",
    "             ╚═══════════════════════════════════════════════════╝",
};

// The program in a folder of its own, seeded from the examples, run by a shell that notes its
// process id, its exit status and the terminal's modes before and after it.
class ProgramUnderSignals : public testing::Test {
 protected:
  void SetUp() override {
    if (!tally::test::tmuxAvailable()) {
      GTEST_SKIP() << "tmux is not installed";
    }
    // A short name: the tmux socket inside it must fit a socket address.
    std::string name = (fs::temp_directory_path() / "tallymate-signals-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
    tally::test::copyExamplesTo(work());
    seed_ = contentsOf(work());
    // The inner shell writes its process id and becomes the program, so the id is the program's.
    const std::string program =
        launcher() + "sh -c " +
        shellQuoted("echo $$ >" + file("pid") + "; exec " + shellQuoted(TALLYMATE_BINARY));
    // No core file among the program's files when a signal kills it.
    const std::string command = "ulimit -c 0; cd " + shellQuoted(work()) + "; stty -g >" +
                                file("before") + "; " + program + "; echo $? >" + file("status") +
                                "; stty -g >" + file("after") +
                                "; echo PROGRAM-ENDED; exec sleep 120";
    session_ = std::make_unique<TmuxSession>(folder_ / "socket", command);
    ASSERT_TRUE(session_->started());
    ASSERT_TRUE(session_->waitForText("PRESS ANY KEY TO CONTINUE")) << screen();
  }

  // What the program is started through (a command and its arguments, before the shell's).
  virtual std::string launcher() const { return ""; }

  void TearDown() override {
    session_.reset();
    if (!folder_.empty()) {
      fs::remove_all(folder_);
    }
  }

  fs::path work() const { return folder_ / "work"; }
  std::string file(const std::string& name) const { return shellQuoted(folder_ / name); }

  std::string screen() {
    std::string text;
    for (const std::string& line : session_->capture()) {
      text += line + "\n";
    }
    return text;
  }

  // Waits, boundedly, for a file the shell writes whole (ended by a line end).
  std::string waitForFile(const fs::path& path, int timeoutMilliseconds = 5000) {
    session_->waitFor(
        [&path](const auto&) {
          const std::string text = readFile(path);
          return !text.empty() && text.back() == '\n';
        },
        timeoutMilliseconds);
    return readFile(path);
  }
  bool waitForFileContents(const fs::path& path, const std::string& contents) {
    session_->waitFor([&](const auto&) { return readFile(path) == contents; });
    return readFile(path) == contents;
  }

  void type(const std::string& text) { session_->sendKeys({text}, true); }
  void press(const std::string& key) { session_->sendKeys({key}); }
  void typeLine(const std::string& text) {
    type(text);
    press("Enter");
  }
  void expectText(const std::string& text) {
    ASSERT_TRUE(session_->waitForText(text)) << "waiting for: " << text << "\n" << screen();
  }
  bool programEnded() { return !readFile(folder_ / "status").empty(); }

  void toMainMenu() {
    press("x");
    expectText("Do you want bold printing");
    press("n");
    expectText("Press Choice");
  }

  void enterDeposit(const std::string& amount) {
    press("2");
    expectText("Enter Amount of Deposit:");
    typeLine(amount);
    expectText("Is that Correct?");
    press("y");
    expectText("another Deposit");
    press("n");
    expectText("Press Choice");
  }

  // A deposit saved with 9, then one more that is not saved: the files now hold 11 entries
  // and a balance of 3227.46, and the session has one entry more.
  void workWithOneUnsavedChange() {
    toMainMenu();
    enterDeposit("100");
    press("9");
    ASSERT_TRUE(waitForFileContents(work() / "balance", "3227.46\r\n")) << screen();
    enterDeposit("50");
  }

  void expectMenuIntact() {
    const std::vector<std::string> lines = session_->waitFor([](const auto& shown) {
      return shown.size() >= 15 && std::equal(MenuBox.begin(), MenuBox.end(), shown.begin() + 2);
    });
    ASSERT_GE(lines.size(), 15u) << screen();
    for (std::size_t i = 0; i < MenuBox.size(); ++i) {
      EXPECT_EQ(lines[i + 2], MenuBox[i]) << "row " << i + 3;
    }
    EXPECT_EQ(lines[14], "          Press Choice");
  }

  void expectTerminalGivenBack() {
    EXPECT_TRUE(session_->waitForText("PROGRAM-ENDED")) << screen();
    EXPECT_EQ(session_->display("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1")
        << "alternate screen left, cursor shown, autowrap on again";
    const std::string before = waitForFile(folder_ / "before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(waitForFile(folder_ / "after"), before) << "the modes, as stty -g gives them";
  }

  fs::path folder_;
  FolderContents seed_;
  std::unique_ptr<TmuxSession> session_;
};

// --- Signals ----------------------------------------------------------------------------------

enum class Place { MainMenu, TypedAnswer, TimedPause };

struct SignalCase {
  int signal;
  Place place;
};

std::string caseName(const testing::TestParamInfo<SignalCase>& info) {
  const std::string signal = "SIG" + std::string(sigabbrev_np(info.param.signal));
  const char* place = info.param.place == Place::MainMenu      ? "AtTheMainMenu"
                      : info.param.place == Place::TypedAnswer ? "InATypedAnswer"
                                                               : "DuringATimedPause";
  return signal + place;
}

class SignalAt : public ProgramUnderSignals, public testing::WithParamInterface<SignalCase> {
 protected:
  void goToPlace(Place place) {
    switch (place) {
      case Place::MainMenu:
        break;
      case Place::TypedAnswer:
        press("1");
        expectText("Check Number: ?");
        type("12");
        expectText("Check Number: ? 12");
        break;
      case Place::TimedPause:
        // A check whose amount is too long in words is refused with a pause of 3 seconds.
        press("8");
        expectText("Enter the First Check Number in the Printer:");
        typeLine("101");
        expectText("Enter the Date for this Check Run");
        typeLine("Jan 31");
        expectText("ENTER X,D,Q or #:");
        typeLine("q");
        expectText("Enter the Payee for this Check:");
        for (const char* line : {"Big Spender", "1 Main St", "Town", "Gift", "1234.56", "1"}) {
          typeLine(line);
        }
        expectText("Is That Correct? <Y/N>");
        press("y");
        expectText("Written Amount Exceeds Allowable Length");
        break;
    }
  }
};

TEST_P(SignalAt, RestoresTheTerminalEndsWithTheSignalAndDamagesNoFile) {
  workWithOneUnsavedChange();
  const FolderContents saved = contentsOf(work());
  EXPECT_EQ(lineCount(saved.at("checkreg")), 11u);
  goToPlace(GetParam().place);
  ASSERT_FALSE(programEnded());

  const std::string pid = waitForFile(folder_ / "pid");
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(::kill(std::stoi(pid), GetParam().signal), 0);

  EXPECT_EQ(waitForFile(folder_ / "status"), std::to_string(128 + GetParam().signal) + "\n")
      << screen();
  expectTerminalGivenBack();
  // The unsaved deposit is lost, as leaving any other way than E loses it; what the save
  // wrote stands whole, and nothing else was written.
  EXPECT_EQ(contentsOf(work()), saved);
  EXPECT_EQ(screen().find("TALLYMATE"), std::string::npos) << screen();
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, SignalAt,
    testing::Values(SignalCase{SIGINT, Place::MainMenu}, SignalCase{SIGTERM, Place::MainMenu},
                    SignalCase{SIGHUP, Place::MainMenu}, SignalCase{SIGINT, Place::TypedAnswer},
                    SignalCase{SIGTERM, Place::TypedAnswer}, SignalCase{SIGHUP, Place::TypedAnswer},
                    SignalCase{SIGINT, Place::TimedPause}, SignalCase{SIGTERM, Place::TimedPause},
                    SignalCase{SIGHUP, Place::TimedPause},
                    // Ctrl-\ is a key in raw mode, so SIGQUIT comes only from outside.
                    SignalCase{SIGQUIT, Place::MainMenu}, SignalCase{SIGQUIT, Place::TypedAnswer},
                    SignalCase{SIGQUIT, Place::TimedPause},
                    // Signals that end the program by default: the first two end it at its
                    // wait, SIGXCPU kills it once the terminal is restored.
                    SignalCase{SIGUSR1, Place::MainMenu}, SignalCase{SIGUSR1, Place::TypedAnswer},
                    SignalCase{SIGALRM, Place::TimedPause}, SignalCase{SIGXCPU, Place::MainMenu},
                    SignalCase{SIGXCPU, Place::TypedAnswer}),
    caseName);

// --- Stop and continue -------------------------------------------------------------------------

// The program started as a job of its own, in its own process group and in the foreground of
// the terminal, as a shell with job control starts it; the pane's shell only waits for it.
// (In the pane shell's process group it would be orphaned, and the system ignores a stop.)
class ProgramAsAJob : public ProgramUnderSignals {
 protected:
  void SetUp() override {
    if (tally::test::runCommand({"perl", "-MPOSIX", "-e", "1"}, false).status != 0) {
      GTEST_SKIP() << "perl is not installed";
    }
    ProgramUnderSignals::SetUp();
  }

  std::string launcher() const override {
    return "perl -MPOSIX -e " +
           shellQuoted(
               "setpgid(0, 0); $SIG{TTOU} = 'IGNORE'; tcsetpgrp(0, getpid()) or die; "
               "$SIG{TTOU} = 'DEFAULT'; exec @ARGV or die") +
           " ";
  }

  // The state letter of the process in /proc (T: stopped), or "" once it is gone.
  static std::string processState(const std::string& pid) {
    const std::string stat = readFile(fs::path("/proc") / pid / "stat");
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd == std::string::npos || nameEnd + 2 >= stat.size() ? ""
                                                                      : stat.substr(nameEnd + 2, 1);
  }
  bool waitForState(const std::string& pid, const std::string& state) {
    session_->waitFor([&](const auto&) { return processState(pid) == state; });
    return processState(pid) == state;
  }
};

TEST_F(ProgramAsAJob, StoppedItGivesTheTerminalBackContinuedItShowsTheMenuWhole) {
  toMainMenu();
  expectMenuIntact();
  const std::string pidLine = waitForFile(folder_ / "pid");
  ASSERT_FALSE(pidLine.empty());
  const std::string pid = std::to_string(std::stoi(pidLine));
  const std::string before = waitForFile(folder_ / "before");
  const std::string terminal = session_->display("#{pane_tty}");
  ASSERT_FALSE(terminal.empty());

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("stop " + std::to_string(round));
    ASSERT_EQ(::kill(std::stoi(pid), SIGTSTP), 0);
    ASSERT_TRUE(waitForState(pid, "T")) << processState(pid);
    EXPECT_EQ(session_->display("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1");
    EXPECT_EQ(tally::test::runCommand({"stty", "-g", "-F", terminal}).output, before)
        << "the user's modes, while the program is stopped";
    EXPECT_EQ(screen().find("MAIN MENU"), std::string::npos) << screen();
    ASSERT_FALSE(programEnded());

    ASSERT_EQ(::kill(std::stoi(pid), SIGCONT), 0);
    expectMenuIntact();
    EXPECT_EQ(session_->display("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "1 0 0");
    EXPECT_NE(tally::test::runCommand({"stty", "-g", "-F", terminal}).output, before)
        << "raw mode again";
  }

  // The keys work as before the stop.
  enterDeposit("25");
  press("e");
  EXPECT_EQ(waitForFile(folder_ / "status"), "0\n") << screen();
  expectTerminalGivenBack();
  EXPECT_EQ(readFile(work() / "balance"), "3152.46\r\n");
}

// --- Resizes ----------------------------------------------------------------------------------

TEST_F(ProgramUnderSignals, ResizeRepaintsTheWholeScreen) {
  toMainMenu();
  expectMenuIntact();
  session_->resize(120, 40);
  expectMenuIntact();
  session_->resize(80, 25);
  expectMenuIntact();
  session_->resize(81, 26);
  expectMenuIntact();
  session_->resize(80, 25);
  expectMenuIntact();
  // The program still takes its keys.
  press("e");
  EXPECT_EQ(waitForFile(folder_ / "status"), "0\n") << screen();
  expectTerminalGivenBack();
}

TEST_F(ProgramUnderSignals, TooSmallATerminalShowsTheNoticeUntilEnlarged) {
  toMainMenu();
  session_->resize(79, 25);
  expectText("79x25.");
  session_->resize(40, 12);
  expectText("Please enlarge it.");
  EXPECT_EQ(screen().find("MAIN MENU"), std::string::npos) << screen();
  // A key typed while the screen cannot be seen is not taken.
  press("2");
  // Seen once the program has taken the resize that follows the key, and so the key too.
  session_->resize(50, 15);
  expectText("50x15.");
  session_->resize(80, 25);
  expectMenuIntact();
  EXPECT_EQ(screen().find("Please enlarge"), std::string::npos) << screen();
  EXPECT_EQ(screen().find("Enter Amount of Deposit"), std::string::npos) << screen();
  // In the middle of a typed answer, too: the answer so far is repainted with the screen.
  press("1");
  expectText("Check Number: ?");
  type("77");
  expectText("Check Number: ? 77");
  session_->resize(70, 25);
  expectText("70x25.");
  session_->resize(80, 25);
  expectText("Check Number: ? 77");
  expectText("ENTER DATA ON EACH CHECK WRITTEN");
  ASSERT_FALSE(programEnded());
}

// --- Control keys -----------------------------------------------------------------------------

// In raw mode Ctrl-C, Ctrl-D, Ctrl-Z and Ctrl-\ send bytes 3, 4, 26 and 28 and no signal: at a
// menu they are not a choice, in a typed answer they are ignored. None ends the session.
TEST_F(ProgramUnderSignals, ControlKeysEndNothingAndTheWorkIsKept) {
  toMainMenu();
  for (const char* key : {"C-c", "C-d", "C-z", "C-\\"}) {
    press(key);
  }
  expectMenuIntact();
  ASSERT_FALSE(programEnded());

  press("1");
  expectText("Check Number: ?");
  type("12");
  for (const char* key : {"C-c", "C-d", "C-z", "C-\\"}) {
    press(key);
  }
  typeLine("3");
  expectText("Written to:");
  // A character typed in UTF-8 arrives as its code page 437 byte; one without a place in
  // the code page (the euro sign, an emoji) is dropped.
  type("Café €😀");
  press("C-c");
  press("Enter");
  typeLine("5");
  typeLine("1");
  typeLine("0");
  expectText("Press Choice");
  ASSERT_FALSE(programEnded());
  press("C-c");
  press("e");
  EXPECT_EQ(waitForFile(folder_ / "status"), "0\n") << screen();
  expectTerminalGivenBack();
  const std::string checkreg = readFile(work() / "checkreg");
  EXPECT_EQ(lineCount(checkreg), 11u);
  EXPECT_NE(checkreg.find("000123,01,5,\"Caf\x82                \"\r\n"), std::string::npos)
      << checkreg;
  EXPECT_EQ(readFile(work() / "balance"), "3122.46\r\n");
}

// --- A save that fails at E --------------------------------------------------------------

// A folder where the register files cannot be written (here a folder in the way of the
// commit marker, which stops the superuser too): E asks before the session's work is lost.
TEST_F(ProgramUnderSignals, EndWithAFailedSaveAsksAndKeepsTheSession) {
  toMainMenu();
  enterDeposit("40");
  fs::create_directory(work() / "tallymate.commit");
  press("e");
  expectText("Files NOT Saved!  END Anyway? <Y/N>");
  press("n");
  expectMenuIntact();
  ASSERT_FALSE(programEnded());
  EXPECT_EQ(readFile(work() / "checkreg"), seed_.at("checkreg"));
  EXPECT_EQ(readFile(work() / "balance"), seed_.at("balance")) << "old, as the register file";

  fs::remove(work() / "tallymate.commit");
  press("e");
  EXPECT_EQ(waitForFile(folder_ / "status"), "0\n") << screen();
  expectTerminalGivenBack();
  EXPECT_EQ(lineCount(readFile(work() / "checkreg")), 11u);
  EXPECT_EQ(readFile(work() / "balance"), "3167.46\r\n");
  EXPECT_FALSE(fs::exists(work() / "tallymate.commit"));
}

// --- A flood through the key decoder ---------------------------------------------------------

// Every byte that is not a character key, sent raw at the main menu: control bytes, Delete,
// bytes that are no UTF-8, and escape sequences they happen to form. None is a choice.
TEST_F(ProgramUnderSignals, RawBytesAtTheMainMenuAreNoChoice) {
  toMainMenu();
  std::vector<std::string> bytes = {"-H"};
  for (int byte = 0; byte < 256; ++byte) {
    const bool character = byte >= 0x20 && byte < 0x7f;
    if (!character && byte != '\r' && byte != '\n') {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", byte);
      bytes.emplace_back(hex);
    }
  }
  for (int round = 0; round < 4; ++round) {
    session_->sendKeys(bytes);
  }
  expectMenuIntact();
  ASSERT_FALSE(programEnded());
  enterDeposit("25");
  press("e");
  EXPECT_EQ(waitForFile(folder_ / "status"), "0\n") << screen();
  expectTerminalGivenBack();
  EXPECT_EQ(readFile(work() / "balance"), "3152.46\r\n");
}

// 10,000 characters pasted at once into a payee, UTF-8 among them: the line keeps its first
// 80 characters, each of the rest is refused, and the program goes on.
TEST_F(ProgramUnderSignals, APastedFloodIsCutAt80Characters) {
  toMainMenu();
  press("1");
  expectText("Check Number: ?");
  typeLine("5");
  expectText("Written to:");
  std::string flood;
  while (flood.size() < 10000) {
    flood += "Ab\xC3\xA9, \"x\" 9.";
  }
  type(flood);
  press("Enter");
  typeLine("1");
  typeLine("1");
  typeLine("0");
  expectText("Press Choice");
  press("e");
  EXPECT_EQ(waitForFile(folder_ / "status", 20000), "0\n") << screen();
  expectTerminalGivenBack();
  // The first 20 of them, é as its code page 437 byte and the quote as the file writes it.
  EXPECT_NE(readFile(work() / "checkreg").find("000005,01,1,\"Ab\x82, 'x' 9.Ab\x82, 'x' \"\r\n"),
            std::string::npos)
      << readFile(work() / "checkreg");
}

}  // namespace
