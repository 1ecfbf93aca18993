// One copy of the built program per working folder: a second copy started beside a working
// one says which process holds the folder and ends at once, touching nothing; the claim ends
// with the first copy, however it ends, and outlives a lock file removed under it, also in a
// folder that another user may write but not read.
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "files/folder_lock.h"
#include "support/program_in_pty.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tally::test::folderFiles;
using tally::test::readFile;
using tally::test::shellQuoted;
using tally::test::TmuxSession;

// The processes of the program whose working folder is `folder`.
std::vector<pid_t> copiesWorkingIn(const fs::path& folder) {
  std::vector<pid_t> copies;
  const fs::path wanted = fs::canonical(folder);
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    std::error_code gone;
    if (fs::read_symlink(entry.path() / "cwd", gone) == wanted &&
        readFile(entry.path() / "comm") == "tallymate\n") {
      copies.push_back(static_cast<pid_t>(std::stol(name)));
    }
  }
  return copies;
}

class SingleCopy : public testing::Test {
 protected:
  void SetUp() override {
    if (!tally::test::tmuxAvailable()) {
      GTEST_SKIP() << "tmux is not installed";
    }
    tally::test::copyExamplesTo(work_);
  }

  // A copy of the program in a terminal of its own; its shell writes the terminal settings
  // before and after it, and its exit status.
  std::unique_ptr<TmuxSession> start(const std::string& name) {
    const std::string command = "cd " + shellQuoted(work_.string()) + "; stty -g >" +
                                file(name + ".before") + "; " + shellQuoted(TALLYMATE_BINARY) +
                                "; echo $? >" + file(name + ".status") + "; stty -g >" +
                                file(name + ".after") + "; exec sleep 120";
    auto session = std::make_unique<TmuxSession>((folder_ / (name + ".socket")).string(), command);
    EXPECT_TRUE(session->started());
    return session;
  }

  // A copy started now claims the folder: it shows its menu and ends as asked.
  void expectACopyToStartAndEnd(const std::string& name) {
    auto copy = start(name);
    EXPECT_TRUE(copy->waitForText("PRESS ANY KEY TO CONTINUE")) << copy->screenText();
    copy->sendKeys({"x"});
    ASSERT_TRUE(copy->waitForText("Do you want bold printing")) << copy->screenText();
    copy->sendKeys({"n"});
    ASSERT_TRUE(copy->waitForText("TALLYMATE MAIN MENU")) << copy->screenText();
    copy->sendKeys({"e"});
    EXPECT_EQ(copy->waitForFile(folder_ / (name + ".status")), "0\n") << copy->screenText();
  }

  std::string file(const std::string& name) const { return shellQuoted((folder_ / name).string()); }

  const tally::test::TemporaryFolder temporary_{"tallymate-single-copy"};
  const fs::path folder_ = temporary_.path();
  const fs::path work_ = folder_ / "work";
};

TEST_F(SingleCopy, ASecondCopyNamesTheFirstAndEndsUntilTheFirstIsGone) {
  auto first = start("first");
  ASSERT_TRUE(first->waitForText("PRESS ANY KEY TO CONTINUE")) << first->screenText();
  first->sendKeys({"x"});
  ASSERT_TRUE(first->waitForText("Do you want bold printing")) << first->screenText();
  const auto filesBefore = folderFiles(work_);

  auto second = start("second");
  EXPECT_EQ(second->waitForFile(folder_ / "second.status"), "1\n") << second->screenText();
  const std::string said = second->screenText();
  const std::string opening = "tallymate: another copy of tallymate (process ";
  const std::size_t at = said.find(opening);
  ASSERT_NE(at, std::string::npos) << said;
  const std::size_t pidStart = at + opening.size();
  const std::string pid = said.substr(pidStart, said.find(')', pidStart) - pidStart);
  EXPECT_EQ(said.substr(pidStart + pid.size(), 28), ") is working in this folder\n");
  EXPECT_EQ(readFile("/proc/" + pid + "/comm"), "tallymate\n") << "the PID named is the first copy";
  // It ended before it took the terminal: the settings are as they were, nothing was drawn.
  EXPECT_EQ(second->waitForFile(folder_ / "second.after"), readFile(folder_ / "second.before"));
  EXPECT_EQ(said.find("TALLYMATE"), std::string::npos) << said;
  EXPECT_EQ(folderFiles(work_), filesBefore) << "the second copy touched nothing";

  // The first copy works on as before and can save.
  first->sendKeys({"n"});
  ASSERT_TRUE(first->waitForText("TALLYMATE MAIN MENU")) << first->screenText();
  fs::remove(work_ / "balance");
  first->sendKeys({"9"});
  first->waitFor([this](const auto&) { return fs::exists(work_ / "balance"); });
  EXPECT_TRUE(fs::exists(work_ / "balance")) << first->screenText();

  // Killed outright, the first copy leaves its lock file, but not the claim.
  ASSERT_EQ(::kill(static_cast<pid_t>(std::stol(pid)), SIGKILL), 0);
  EXPECT_EQ(first->waitForFile(folder_ / "first.status"), "137\n");
  EXPECT_TRUE(fs::exists(work_ / std::string(tally::FolderLockFileName)));
  expectACopyToStartAndEnd("third");
}

TEST_F(SingleCopy, TheClaimOutlivesTheLockFileButNotTheCopy) {
  auto first = start("first");
  ASSERT_TRUE(first->waitForText("PRESS ANY KEY TO CONTINUE")) << first->screenText();
  first->sendKeys({"x"});
  ASSERT_TRUE(first->waitForText("Do you want bold printing")) << first->screenText();
  fs::remove(work_ / std::string(tally::FolderLockFileName));
  const auto filesBefore = folderFiles(work_);

  auto second = start("second");
  EXPECT_EQ(second->waitForFile(folder_ / "second.status"), "1\n") << second->screenText();
  EXPECT_NE(
      second->screenText().find("tallymate: another copy of tallymate is working in this folder\n"),
      std::string::npos)
      << second->screenText();
  EXPECT_EQ(folderFiles(work_), filesBefore) << "the second copy made no lock file of its own";

  const std::vector<pid_t> copies = copiesWorkingIn(work_);
  ASSERT_EQ(copies.size(), 1u);
  ASSERT_EQ(::kill(copies.front(), SIGKILL), 0);
  EXPECT_EQ(first->waitForFile(folder_ / "first.status"), "137\n");
  expectACopyToStartAndEnd("third");
}

// What a copy of the program said on its terminal, and its exit status (-1 when it did not
// end within ten seconds, and was killed).
struct CopyEnd {
  int status = -1;
  std::string said;
};

// The built program run as `user` on a terminal of its own in `folder`, until it ends.
CopyEnd runAsUser(uid_t user, const fs::path& folder) {
  int terminal = -1;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0 ||
        ::chdir(folder.c_str()) != 0 || ::setenv("TERM", "xterm", 1) != 0) {
      ::_exit(125);
    }
    ::execl(TALLYMATE_BINARY, TALLYMATE_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  CopyEnd end;
  pollfd output{terminal, POLLIN, 0};
  char buffer[1024];
  for (ssize_t got = 1; got > 0 && ::poll(&output, 1, 10000) == 1;) {
    got = ::read(terminal, buffer, sizeof buffer);
    end.said.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  }
  // The terminal reads as ended while the copy is still exiting: give it up to 5 s to end.
  int status = 0;
  pid_t ended = 0;
  for (int tries = 0; tries < 500 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++tries) {
    ::usleep(10'000);
  }
  if (ended != child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  } else if (WIFEXITED(status)) {
    end.status = WEXITSTATUS(status);
  }
  ::close(terminal);
  return end;
}

// A folder of root's that every user may write and search but not read: a copy of another
// user cannot lock it, and is refused before it takes the terminal, whatever became of the
// lock file; root's copy claims it as any other.
TEST(SingleCopyInAnUnreadableFolder, IsRefusedToTheUserWhoCannotReadIt) {
  constexpr uid_t UnprivilegedUser = 65534;
  const tally::test::TemporaryFolder temporary{"tallymate-single-copy"};
  ASSERT_EQ(::chmod(temporary.path().c_str(), 0755), 0);
  const fs::path work = temporary.path() / "work";
  tally::test::copyExamplesTo(work);
  for (const mode_t mode : {0733, 01733}) {
    ASSERT_EQ(::chmod(work.c_str(), mode), 0);
    tally::test::ProgramInPty first(work);
    ASSERT_TRUE(first.waitForText("PRESS ANY KEY TO CONTINUE"));
    fs::remove(work / std::string(tally::FolderLockFileName));

    const CopyEnd second = runAsUser(UnprivilegedUser, work);
    EXPECT_EQ(second.status, 1) << second.said;
    EXPECT_NE(second.said.find("tallymate: this folder cannot be opened for reading (Permission "
                               "denied), so it cannot be claimed against a second copy; work in "
                               "a folder you may read"),
              std::string::npos)
        << second.said;
    EXPECT_EQ(second.said.find("TALLYMATE"), std::string::npos) << "it took the terminal";

    tally::test::ProgramInPty third(work);
    EXPECT_EQ(third.waitForExit(), 1) << "root's second copy is refused as well";
    first.kill();
  }
}

}  // namespace
