// The built program in a pseudo-terminal that stops taking its output: output stopped as by
// Ctrl-S (or a stalled connection), or a buffer that nobody reads, full. SIGTERM, SIGHUP and
// SIGINT still end it, with 128 + the signal, the terminal's modes given back and every file
// as it was; a terminal that goes away, reading EIO, ends it as a hangup does. So it does for
// a program that cannot open its terminal anew and writes to the descriptor it was given.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "support/case_name.h"
#include "support/program_run.h"
#include "support/pty_pair.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

enum class Stall {
  OutputStopped,  // the terminal holds all output back (Ctrl-S, tcflow)
  BufferFull,     // nobody reads the terminal, and what it holds is all it can
  HungUp,         // its other side closed: reads and writes fail with EIO
};

struct StallCase {
  const char* name;
  Stall stall;
  int signal;  // sent once the program waits on the terminal; 0: none
  // Run as an unprivileged user on the tests' own terminal, which that user may not open
  // anew: the program then writes to the terminal it was given, whose writes block.
  bool otherUser = false;
};

constexpr uid_t UnprivilegedUser = 65534;

// True once `done` holds, looked at every few milliseconds for at most `limit`.
template <typename Done>
bool waitUntil(Done done, std::chrono::milliseconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  while (!done()) {
    if (SteadyClock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The exit status of `child` once it ends, within `limit`; nothing (and it is killed) when it
// does not.
std::optional<int> exitWithin(pid_t child, std::chrono::milliseconds limit) {
  int status = 0;
  if (waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, limit)) {
    return status;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return std::nullopt;
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag;
}

class StalledTerminal : public ::testing::TestWithParam<StallCase> {
 protected:
  void SetUp() override {
    tally::test::copyExamplesTo(work_);
    if (GetParam().otherUser) {
      ASSERT_EQ(::chmod(temporary_.path().c_str(), 0755), 0);
      ASSERT_EQ(::chown(work_.c_str(), UnprivilegedUser, UnprivilegedUser), 0);
    }
  }

  // Starts the program on the pseudo-terminal, in the working folder, without making it the
  // program's controlling terminal: a hangup then comes only as the failing terminal itself.
  pid_t start() {
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(pty_.programFd(), STDIN_FILENO);
      ::dup2(pty_.programFd(), STDOUT_FILENO);
      ::dup2(pty_.programFd(), STDERR_FILENO);
      ::close(pty_.testFd());
      if (GetParam().otherUser &&
          (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedUser) != 0 ||
           ::setuid(UnprivilegedUser) != 0)) {
        ::_exit(125);
      }
      if (::chdir(work_.c_str()) != 0) {
        ::_exit(126);
      }
      ::setenv("TERM", "xterm", 1);
      ::execl(TALLYMATE_BINARY, TALLYMATE_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return child;
  }

  // The bytes typed that the program has not read yet.
  int unreadInput() const {
    int count = 0;
    return ::ioctl(pty_.programFd(), FIONREAD, &count) == 0 ? count : -1;
  }

  // Fills what the terminal holds of output that nobody reads, through a second description
  // of its own that does not block.
  void fillTheBuffer() {
    const fs::path name = ::ptsname(pty_.testFd());
    const int filler = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    // The kernel moves what is written on to the reading side's own buffer a moment later,
    // which makes room again: the buffer is full once a round of writes finds no room at all.
    const std::string junk(4096, '.');
    bool roomLeft = true;
    for (int round = 0; round < 200 && roomLeft; ++round) {
      roomLeft = false;
      while (::write(filler, junk.data(), junk.size()) > 0) {
        roomLeft = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(filler);
    ASSERT_FALSE(roomLeft) << "the terminal's buffer never filled";
  }

  const tally::test::TemporaryFolder temporary_{"tallymate-stalled"};
  const fs::path work_ = temporary_.path() / "work";
  tally::test::PtyPair pty_;
};

TEST_P(StalledTerminal, StillEndsOnTheSignalWithTheTerminalGivenBack) {
  const StallCase& stall = GetParam();
  termios before{};
  ASSERT_EQ(::tcgetattr(pty_.programFd(), &before), 0);
  const tally::test::FolderFiles files = tally::test::folderFiles(work_);

  const pid_t program = start();
  ASSERT_GT(program, 0);
  const std::string title = pty_.readUntil(
      [](const std::string& shown) { return shown.find("PRESS ANY KEY") != std::string::npos; });
  ASSERT_NE(title.find("PRESS ANY KEY"), std::string::npos) << title;

  // The key that goes on from the title screen: the program then draws the next screen into
  // a terminal that takes none of it.
  switch (stall.stall) {
    case Stall::OutputStopped:
      ASSERT_EQ(::tcflow(pty_.programFd(), TCOOFF), 0);
      break;
    case Stall::BufferFull:
      fillTheBuffer();
      break;
    case Stall::HungUp:
      break;
  }
  pty_.type("x");
  ASSERT_TRUE(waitUntil([&] { return unreadInput() == 0; }, std::chrono::seconds(5)))
      << "the program did not read the key";
  if (stall.stall == Stall::HungUp) {
    pty_.hangUp();
  } else {
    ::kill(program, stall.signal);
  }

  const std::optional<int> status = exitWithin(program, std::chrono::seconds(5));
  ASSERT_TRUE(status.has_value()) << "the program still ran 5 seconds after the signal";
  const int signal = stall.stall == Stall::HungUp ? SIGHUP : stall.signal;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + signal) << *status;
  // A terminal that is gone has no modes left to look at.
  termios after{};
  if (stall.stall != Stall::HungUp) {
    ASSERT_EQ(::tcgetattr(pty_.programFd(), &after), 0);
    EXPECT_TRUE(sameModes(before, after)) << "the terminal's modes were not given back";
  }
  // Every file as it was, beside the program's empty lock file.
  tally::test::FolderFiles left = tally::test::folderFiles(work_);
  EXPECT_EQ(left.erase("tallymate.lock"), 1u);
  EXPECT_TRUE(left == files) << "a file was changed";
  ::tcflow(pty_.programFd(), TCOON);
}

const StallCase stallCases[] = {
    {"SIGTERM with the output stopped", Stall::OutputStopped, SIGTERM},
    {"SIGHUP with the output stopped", Stall::OutputStopped, SIGHUP},
    {"SIGINT with the output stopped", Stall::OutputStopped, SIGINT},
    {"SIGTERM with the buffer full", Stall::BufferFull, SIGTERM},
    {"SIGHUP with the buffer full", Stall::BufferFull, SIGHUP},
    {"SIGINT with the buffer full", Stall::BufferFull, SIGINT},
    {"the terminal hung up", Stall::HungUp, 0},
    {"SIGTERM with the output stopped, as another user", Stall::OutputStopped, SIGTERM, true},
    {"SIGHUP with the buffer full, as another user", Stall::BufferFull, SIGHUP, true},
};

INSTANTIATE_TEST_SUITE_P(Reliability, StalledTerminal, ::testing::ValuesIn(stallCases),
                         tally::test::CaseName{});

// A signal at any moment of a program whose terminal nobody reads, from its first write on:
// however it falls against the program's waits, it ends the program within a bound, with the
// terminal's modes given back where the program had taken them.
class SignalAtAnyMoment : public StalledTerminal {};

TEST_P(SignalAtAnyMoment, EndsTheProgramWithinTwoSeconds) {
  constexpr int Runs = 40;
  termios before{};
  ASSERT_EQ(::tcgetattr(pty_.programFd(), &before), 0);
  fillTheBuffer();
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, 120);
  for (int run = 0; run < Runs; ++run) {
    const pid_t program = start();
    ASSERT_GT(program, 0);
    const int waited = delay(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(waited));
    ::kill(program, SIGINT);
    const std::optional<int> status = exitWithin(program, std::chrono::seconds(2));
    ASSERT_TRUE(status.has_value()) << "run " << run << " (seed " << seed << ", " << waited
                                    << " ms after the start): still running 2 seconds after SIGINT";
    // Before the program holds the terminal the signal's own action ends it.
    EXPECT_TRUE((WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGINT) ||
                (WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT))
        << *status;
    termios after{};
    ASSERT_EQ(::tcgetattr(pty_.programFd(), &after), 0);
    ASSERT_TRUE(sameModes(before, after)) << "run " << run << ": the modes were not given back";
  }
}

const StallCase anyMomentCases[] = {
    {"as the user", Stall::BufferFull, SIGINT},
    {"as another user", Stall::BufferFull, SIGINT, true},
};

INSTANTIATE_TEST_SUITE_P(Reliability, SignalAtAnyMoment, ::testing::ValuesIn(anyMomentCases),
                         tally::test::CaseName{});

}  // namespace
