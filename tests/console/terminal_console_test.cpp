// The terminal console and its terminal modes on a pseudo-terminal of the test's own.
#include "console/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "console/keys.h"
#include "console/presenter.h"
#include "console/terminal_modes.h"
#include "support/pty_pair.h"
#include "support/pty_screen.h"

namespace {

using tally::TerminalConsole;
using tally::TerminalModes;
using tally::test::PtyPair;
using tally::test::ScreenReplay;

constexpr const char* EnterBytes = "\x1b[?1049h\x1b[?7l\x1b[?25l";
constexpr const char* RestoreBytes = "\x1b[?25h\x1b[?7h\x1b[0m\x1b[?1049l";
// After the terminal is given back, the console leaves its own screen cleared in 7 on 0.
constexpr const char* ClearedScreenBytes = "\x1b[0;37;40m\x1b[2J\x1b[H\x1b[0m";

termios modesOf(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  return modes;
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void (*handlerOf(int signal))(int) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

std::function<bool(const std::string&)> contains(std::string text) {
  return [text](const std::string& output) { return output.find(text) != std::string::npos; };
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs `body` in a child process, which never returns into the test runner. A console that
// ends the program ends the child with the program's status, as main does.
pid_t inChild(const std::function<void()>& body) {
  std::fflush(nullptr);  // so the child does not print the parent's buffered output again
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    try {
      body();
    } catch (const tally::ProgramEnd& end) {
      _exit(end.status());
    }
    _exit(99);
  }
  return child;
}

// How the child ended: its exit status, or 1000 plus the number of the signal that killed it.
int endOf(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// Whether the child stopped, boundedly: its stop signal, or 0 if it did not stop in time.
int stopOf(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t waited = waitpid(child, &status, WUNTRACED | WNOHANG);
    if (waited == child) {
      return WIFSTOPPED(status) ? WSTOPSIG(status) : 0;
    }
    if (waited < 0) {
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

// ---- TerminalModes --------------------------------------------------------------------------

TEST(TerminalModes, RawModeAndScreenModesAreSetAndRestoredInReverse) {
  PtyPair pty;
  const termios before = modesOf(pty.programFd());
  {
    TerminalModes modes(pty.programFd(), pty.programFd());
    const termios raw = modesOf(pty.programFd());
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(pty.readAvailable(), EnterBytes);

    modes.restore();
    EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
    EXPECT_EQ(pty.readAvailable(), RestoreBytes);
    modes.restore();
  }
  // Neither the second restore nor the destructor sends anything more.
  EXPECT_EQ(pty.readAvailable(), "");
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
}

TEST(TerminalModes, EndingTheirLifeGivesTheTerminalBack) {
  PtyPair pty;
  const termios before = modesOf(pty.programFd());
  { TerminalModes modes(pty.programFd(), pty.programFd()); }
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
  EXPECT_TRUE(endsWith(pty.readAvailable(), RestoreBytes));
}

TEST(TerminalModes, OnlyOneHoldsTheTerminal) {
  PtyPair pty;
  TerminalModes modes(pty.programFd(), pty.programFd());
  EXPECT_THROW(TerminalModes(pty.programFd(), pty.programFd()), std::logic_error);
  EXPECT_TRUE(modes.active());
  modes.restore();
  // Once given back, the terminal may be taken again.
  EXPECT_NO_THROW(TerminalModes(pty.programFd(), pty.programFd()));
}

TEST(TerminalModes, SignalsSetFlagsAndHandlersAreGivenBack) {
  PtyPair pty;
  const auto interruptBefore = handlerOf(SIGINT);
  const auto terminateBefore = handlerOf(SIGTERM);
  {
    TerminalModes modes(pty.programFd(), pty.programFd());
    EXPECT_EQ(modes.stopSignal(), 0);
    std::raise(SIGWINCH);
    EXPECT_TRUE(modes.takeResized());
    EXPECT_FALSE(modes.takeResized());
    std::raise(SIGTERM);
    EXPECT_EQ(modes.stopSignal(), SIGTERM);
    // The signal also left a byte on the wake-up descriptor, for a poll() to see.
    int waiting = 0;
    ioctl(modes.wakeDescriptor(), FIONREAD, &waiting);
    EXPECT_GT(waiting, 0);
    modes.clearWake();
    ioctl(modes.wakeDescriptor(), FIONREAD, &waiting);
    EXPECT_EQ(waiting, 0);
  }
  EXPECT_EQ(handlerOf(SIGINT), interruptBefore);
  EXPECT_EQ(handlerOf(SIGTERM), terminateBefore);
}

// A signal ignored when the program started (nohup) stays ignored; the others are caught
// while the terminal is held, and all are given back after.
TEST(TerminalModes, IgnoredSignalsStayIgnoredAndTheOthersAreCaught) {
  PtyPair pty;
  constexpr std::array Signals = {SIGUSR1, SIGALRM, SIGTSTP, SIGTTOU, SIGPIPE, SIGCONT};
  for (const bool ignored : {true, false}) {
    SCOPED_TRACE(ignored ? "ignored at start" : "default at start");
    for (int signal : Signals) {
      std::signal(signal, ignored ? SIG_IGN : SIG_DFL);
    }
    {
      TerminalModes modes(pty.programFd(), pty.programFd());
      for (int signal : Signals) {
        if (ignored) {
          EXPECT_EQ(handlerOf(signal), SIG_IGN) << strsignal(signal);
        } else {
          EXPECT_NE(handlerOf(signal), SIG_DFL) << strsignal(signal);
        }
      }
    }
    for (int signal : Signals) {
      EXPECT_EQ(handlerOf(signal), ignored ? SIG_IGN : SIG_DFL) << strsignal(signal);
      std::signal(signal, SIG_DFL);
    }
  }
}

TEST(TerminalModes, ContinueIsTakenOnceAndReenterTakesTheTerminalAgain) {
  PtyPair pty;
  const termios before = modesOf(pty.programFd());
  TerminalModes modes(pty.programFd(), pty.programFd());
  const termios raw = modesOf(pty.programFd());
  pty.readAvailable();
  EXPECT_FALSE(modes.takeContinued());
  std::raise(SIGCONT);
  EXPECT_TRUE(modes.takeContinued());
  EXPECT_FALSE(modes.takeContinued());

  // As a stop leaves it: the user's modes, the user's screen.
  tcsetattr(pty.programFd(), TCSANOW, &before);
  modes.reenter();
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), raw));
  EXPECT_EQ(pty.readAvailable(), EnterBytes);
  modes.restore();
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
  EXPECT_EQ(pty.readAvailable(), RestoreBytes);
  // Once given back, the terminal is not taken again.
  modes.reenter();
  EXPECT_EQ(pty.readAvailable(), "");
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
}

TEST(TerminalModes, FatalSignalRestoresAndDiesOfTheSignal) {
  PtyPair pty;
  const termios before = modesOf(pty.programFd());
  const pid_t child = inChild([&pty] {
    TerminalModes modes(pty.programFd(), pty.programFd());
    std::abort();
  });
  EXPECT_EQ(endOf(child), 1000 + SIGABRT);
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
  EXPECT_EQ(pty.readAvailable(), std::string(EnterBytes) + RestoreBytes);
}

// How the child ended, as endOf tells it, if it ends within `limit`; otherwise it is killed.
std::optional<int> endWithin(pid_t child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return std::nullopt;
}

// Giving the terminal back waits for room on a screen that takes nothing; a signal that asks
// the program to end still ends that wait, as it ends every other.
TEST(TerminalModes, ASignalEndsTheWaitWhileTheTerminalIsGivenBack) {
  PtyPair pty;
  const termios before = modesOf(pty.programFd());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = inChild([&pty, &ready] {
    close(ready[0]);
    TerminalModes modes(pty.programFd(), pty.programFd());
    tcflow(pty.programFd(), TCOOFF);
    close(ready[1]);
    modes.restore();
    _exit(modes.stopSignal());
  });
  close(ready[1]);
  char byte = 0;
  pollfd readyNow{ready[0], POLLIN, 0};
  ASSERT_EQ(poll(&readyNow, 1, 5000), 1);
  ASSERT_EQ(read(ready[0], &byte, 1), 0);
  close(ready[0]);
  // The child is in its wait, or about to be.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(child, SIGTERM);
  const std::optional<int> end = endWithin(child, std::chrono::seconds(2));
  tcflow(pty.programFd(), TCOON);
  ASSERT_TRUE(end.has_value()) << "the signal did not end the wait";
  EXPECT_EQ(*end, SIGTERM);
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
}

// ---- TerminalConsole ------------------------------------------------------------------------

class TerminalConsoleOnPty : public testing::Test {
 protected:
  // Everything the console sent so far, played into the model terminal.
  void replayOutput() { replay.feed(pty.readAvailable()); }

  PtyPair pty;
  ScreenReplay replay;
};

TEST_F(TerminalConsoleOnPty, TypeAheadComesInOrderAndTheScreenIsShown) {
  TerminalConsole console(pty.programFd(), pty.programFd());
  console.setColor(15, 1);
  console.place(2, 21);
  console.write(" --- TALLYMATE --- ");
  console.setColor(7, 0);
  console.place(5, 10);
  console.write("\xC9\xCD\xBB");
  pty.type("ab\x1b[A\xC3\xA9\r");
  EXPECT_EQ(console.readKey(false), "a");
  EXPECT_EQ(console.readKey(false), "b");
  EXPECT_EQ(console.readKey(false), tally::keys::extended(tally::keys::Up));
  EXPECT_EQ(console.readKey(false), "\x82");
  EXPECT_EQ(console.readKey(false), "\r");
  replayOutput();
  EXPECT_EQ(replay.errors(), std::vector<std::string>{});
  for (int row = 1; row <= tally::ScreenRows; ++row) {
    for (int column = 1; column <= tally::ScreenColumns; ++column) {
      EXPECT_TRUE(tally::looksSame(replay.grid().at(row, column), console.grid().at(row, column)))
          << "row " << row << ", column " << column;
    }
  }
  EXPECT_TRUE(replay.alternateScreen());
  EXPECT_FALSE(replay.autowrap());
  EXPECT_FALSE(replay.cursorVisible());
}

TEST_F(TerminalConsoleOnPty, CursorIsShownWhileALineIsRead) {
  TerminalConsole console(pty.programFd(), pty.programFd());
  console.place(20, 1);
  console.write("Name? ");
  pty.type("x");
  EXPECT_EQ(console.readKey(true), "x");
  replayOutput();
  EXPECT_TRUE(replay.cursorVisible());
  EXPECT_EQ(replay.cursorRow(), 20);
  EXPECT_EQ(replay.cursorColumn(), 7);
  pty.type("y");
  EXPECT_EQ(console.readKey(false), "y");
  replayOutput();
  EXPECT_FALSE(replay.cursorVisible());
}

TEST_F(TerminalConsoleOnPty, BeepRingsOnceWithTheNextFrame) {
  TerminalConsole console(pty.programFd(), pty.programFd());
  console.beep();
  pty.type("12");
  console.readKey(false);
  replayOutput();
  EXPECT_EQ(replay.bells(), 1);
  console.readKey(false);
  replayOutput();
  EXPECT_EQ(replay.bells(), 1);
}

TEST_F(TerminalConsoleOnPty, PauseTakesTypedKeysIntoTheTypeAhead) {
  TerminalConsole console(pty.programFd(), pty.programFd());
  pty.type("p\x1b[B");
  console.pause(0);
  int unread = -1;
  ioctl(pty.programFd(), FIONREAD, &unread);
  EXPECT_EQ(unread, 0);
  EXPECT_EQ(console.readKey(false), "p");
  EXPECT_EQ(console.readKey(false), tally::keys::extended(tally::keys::Down));
}

TEST_F(TerminalConsoleOnPty, ShutdownShowsTheLastFrameThenRestoresOnce) {
  const termios before = modesOf(pty.programFd());
  TerminalConsole console(pty.programFd(), pty.programFd());
  console.write("bye");
  console.shutdown();
  const std::string output = pty.readAvailable();
  EXPECT_NE(output.find("bye"), std::string::npos);
  EXPECT_TRUE(endsWith(output, std::string(RestoreBytes) + ClearedScreenBytes));
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
  console.shutdown();
  EXPECT_EQ(pty.readAvailable(), "");
}

TEST(TerminalConsoleSize, SmallTerminalIsToldToGrowThenTheScreenIsRepainted) {
  PtyPair pty(60, 20);
  std::string key;
  std::thread program;
  {
    TerminalConsole console(pty.programFd(), pty.programFd());
    console.write("SCREEN");
    program = std::thread([&console, &key] { key = console.readKey(false); });
    const std::string notice = pty.readUntil(contains("enlarge"));
    // Grey on black, cursor hidden, cleared, and the words broken at blanks to fit 60 columns.
    EXPECT_NE(notice.find("\x1b[0;37;40m\x1b[?25l\x1b[H\x1b[2J"
                          "tallymate needs a terminal of at least 80 columns and 25\r\n"
                          "rows; this one is 60x20. Please enlarge it."),
              std::string::npos)
        << notice;
    EXPECT_EQ(notice.find("SCREEN"), std::string::npos);

    // A key typed while the screen cannot be seen is not kept.
    pty.type("z");
    int unread = 1;
    for (int look = 0; look < 500 && unread > 0; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ioctl(pty.programFd(), FIONREAD, &unread);
    }
    pty.setSize(80, 25);
    std::raise(SIGWINCH);  // the pseudo-terminal is not the test's own, so no one else sends it
    EXPECT_NE(pty.readUntil(contains("SCREEN")).find("SCREEN"), std::string::npos);
    pty.type("k");
    program.join();
  }
  EXPECT_EQ(key, "k");
}

TEST(TerminalConsoleSize, NoticeNamesTheSize) {
  EXPECT_EQ(tally::sizeNotice(40, 10),
            "tallymate needs a terminal of at least 80 columns and 25 rows; this one is 40x10. "
            "Please enlarge it.");
}

TEST(TerminalConsoleEnd, StopSignalRestoresAndExitsWith128PlusTheSignal) {
  PtyPair pty;
  const termios before = modesOf(pty.programFd());
  const pid_t child = inChild([&pty] {
    TerminalConsole console(pty.programFd(), pty.programFd());
    console.write("READY");
    console.readKey(false);
  });
  const std::string shown = pty.readUntil(contains("READY"));
  ASSERT_NE(shown.find("READY"), std::string::npos);
  kill(child, SIGTERM);
  EXPECT_EQ(endOf(child), 128 + SIGTERM);
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
  EXPECT_TRUE(endsWith(pty.readAvailable(), std::string(RestoreBytes) + ClearedScreenBytes));
}

// Every other signal whose default action would end the program: those that ask it to end
// from outside end it cleanly at its wait, the faults kill it; the terminal is restored first.
struct EndingSignal {
  int signal;
  bool cleanExit;
};

class TerminalConsoleEnding : public testing::TestWithParam<EndingSignal> {};

TEST_P(TerminalConsoleEnding, RestoresTheTerminalAndEndsAsDocumented) {
  PtyPair pty;
  const termios before = modesOf(pty.programFd());
  const pid_t child = inChild([&pty] {
    TerminalConsole console(pty.programFd(), pty.programFd());
    console.write("READY");
    console.readKey(false);
  });
  ASSERT_NE(pty.readUntil(contains("READY")).find("READY"), std::string::npos);
  kill(child, GetParam().signal);
  const bool clean = GetParam().cleanExit;
  EXPECT_EQ(endOf(child), clean ? 128 + GetParam().signal : 1000 + GetParam().signal);
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
  EXPECT_TRUE(endsWith(pty.readAvailable(),
                       clean ? std::string(RestoreBytes) + ClearedScreenBytes : RestoreBytes));
}

const EndingSignal EndingSignals[] = {
    {SIGUSR1, true},  {SIGUSR2, true},  {SIGALRM, true},  {SIGVTALRM, true}, {SIGPROF, true},
    {SIGIO, true},
#ifdef SIGPWR
    {SIGPWR, true},
#endif
    {SIGXCPU, false}, {SIGXFSZ, false}, {SIGPIPE, false}, {SIGSYS, false},   {SIGTRAP, false},
};

std::string signalName(int signal) {
  return "SIG" + std::string(sigabbrev_np(signal));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalConsoleEnding, testing::ValuesIn(EndingSignals),
                         [](const testing::TestParamInfo<EndingSignal>& test) {
                           return signalName(test.param.signal);
                         });

TEST(TerminalConsoleEnd, RealTimeSignalEndsCleanly) {
  PtyPair pty;
  const pid_t child = inChild([&pty] {
    TerminalConsole console(pty.programFd(), pty.programFd());
    console.write("READY");
    console.readKey(false);
  });
  pty.readUntil(contains("READY"));
  kill(child, SIGRTMIN + 1);
  EXPECT_EQ(endOf(child), 128 + SIGRTMIN + 1);
  EXPECT_TRUE(endsWith(pty.readAvailable(), std::string(RestoreBytes) + ClearedScreenBytes));
}

// A stop from outside (Ctrl-Z is a key in raw mode) or from touching the terminal in the
// background: the terminal is given back while the program is stopped, and once continued
// it is taken again and the whole screen repainted.
class TerminalConsoleStop : public testing::TestWithParam<int> {};

TEST_P(TerminalConsoleStop, GivesTheTerminalBackWhileStoppedAndRepaintsOnContinue) {
  PtyPair pty;
  const termios before = modesOf(pty.programFd());
  const pid_t child = inChild([&pty] {
    // A process group of its own, whose parent (the test) is in another: a job a shell could
    // continue, so the system does not ignore the stop.
    setpgid(0, 0);
    TerminalConsole console(pty.programFd(), pty.programFd());
    console.place(3, 5);
    console.write("READY");
    console.place(25, 70);
    console.write("LAST ROW");
    for (;;) {
      if (console.readKey(false) == "q") {
        console.shutdown();
        _exit(7);
      }
    }
  });
  ASSERT_NE(pty.readUntil(contains("LAST ROW")).find("LAST ROW"), std::string::npos);
  const termios raw = modesOf(pty.programFd());

  kill(child, GetParam());
  ASSERT_EQ(stopOf(child), GetParam());
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
  EXPECT_EQ(pty.readAvailable(), RestoreBytes);

  // The screen is shown whole again, on the alternate screen, in raw mode, cursor hidden.
  kill(child, SIGCONT);
  const std::string again = pty.readUntil(contains("LAST ROW"));
  EXPECT_EQ(again.rfind(EnterBytes, 0), 0u) << again;
  ScreenReplay replay;
  replay.feed(again);
  EXPECT_EQ(replay.errors(), std::vector<std::string>{});
  EXPECT_EQ(replay.grid().rowText(3).substr(4, 5), "READY");
  EXPECT_EQ(replay.grid().rowText(25).substr(69, 8), "LAST ROW");
  EXPECT_TRUE(replay.alternateScreen());
  EXPECT_FALSE(replay.autowrap());
  EXPECT_FALSE(replay.cursorVisible());
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), raw));

  // Stopping again works as the first time; then the keys still come.
  kill(child, GetParam());
  ASSERT_EQ(stopOf(child), GetParam());
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
  kill(child, SIGCONT);
  pty.readUntil(contains("LAST ROW"));
  pty.type("q");
  EXPECT_EQ(endOf(child), 7);
  EXPECT_TRUE(sameModes(modesOf(pty.programFd()), before));
  EXPECT_TRUE(endsWith(pty.readAvailable(), std::string(RestoreBytes) + ClearedScreenBytes));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalConsoleStop, testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const testing::TestParamInfo<int>& test) {
                           return signalName(test.param);
                         });

TEST(TerminalConsoleEnd, EndOfInputIsTakenAsAHangup) {
  PtyPair pty;
  int keyboard[2];
  ASSERT_EQ(pipe(keyboard), 0);
  const pid_t child = inChild([&pty, &keyboard] {
    close(keyboard[1]);
    TerminalConsole console(keyboard[0], pty.programFd());
    console.write("READY");
    for (;;) {
      console.readKey(false);  // must not spin on the closed input
    }
  });
  close(keyboard[0]);
  pty.readUntil(contains("READY"));
  close(keyboard[1]);
  EXPECT_EQ(endOf(child), 128 + SIGHUP);
}

}  // namespace
