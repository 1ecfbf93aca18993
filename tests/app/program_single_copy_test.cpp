// One copy of the built program per working folder: a second copy started beside a working
// one says which process holds the folder and ends at once, touching nothing; the claim ends
// with the first copy, however it ends, and outlives a lock file removed under it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "files/folder_lock.h"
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

}  // namespace
