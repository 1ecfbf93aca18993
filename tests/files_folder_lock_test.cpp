// The claim on the working folder, against lock files that are not what they seem.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "files/folder_lock.h"
#include "support/case_name.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

TEST(FolderLock, IsTakenOnAFolderWithoutALockFileAndLeavesAnEmptyFile) {
  const test::TemporaryFolder folder("tallymate-lock");
  {
    const FolderClaim claim = claimFolder(folder.path());
    EXPECT_EQ(claim.outcome, FolderClaim::Outcome::Claimed);
    EXPECT_TRUE(claim.lock.held());
    EXPECT_EQ(claimRefusal(claim), "");
  }
  const fs::path lockFile = folder.path() / std::string(FolderLockFileName);
  ASSERT_TRUE(fs::is_regular_file(lockFile));
  EXPECT_EQ(fs::file_size(lockFile), 0u);
  EXPECT_EQ(claimFolder(folder.path()).outcome, FolderClaim::Outcome::Claimed)
      << "a lock file left behind is taken again";
}

// What a user or a script may do to the lock file while a copy works.
struct LockFileChange {
  const char* name;
  std::function<void(const fs::path& lockFile)> change;
};

class ChangedLockFile : public ::testing::TestWithParam<LockFileChange> {};

// The folder itself stays claimed, and a second claim leaves it as it finds it; the lock file
// it could name the holder by is gone, so no process is named.
TEST_P(ChangedLockFile, LeavesTheFolderClaimed) {
  const test::TemporaryFolder folder("tallymate-lock");
  const fs::path lockFile = folder.path() / std::string(FolderLockFileName);
  const FolderClaim first = claimFolder(folder.path());
  ASSERT_EQ(first.outcome, FolderClaim::Outcome::Claimed);
  ASSERT_TRUE(first.lock.holdsFolder()) << "this file system locks folders";
  GetParam().change(lockFile);
  const auto before = test::folderFiles(folder.path());

  const FolderClaim second = claimFolder(folder.path());
  EXPECT_EQ(second.outcome, FolderClaim::Outcome::InUse);
  EXPECT_FALSE(second.lock.held());
  EXPECT_EQ(claimRefusal(second),
            "tallymate: another copy of tallymate is working in this folder\n");
  EXPECT_EQ(test::folderFiles(folder.path()), before) << "the refused claim touched nothing";
}

const LockFileChange lockFileChanges[] = {
    {"removed", [](const fs::path& lockFile) { fs::remove(lockFile); }},
    {"renamed", [](const fs::path& lockFile) { fs::rename(lockFile, lockFile.string() + ".old"); }},
    {"replaced by a new file",
     [](const fs::path& lockFile) {
       fs::remove(lockFile);
       std::ofstream{lockFile};
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, ChangedLockFile, ::testing::ValuesIn(lockFileChanges),
                         test::CaseName{});

TEST(FolderLock, EndsWithItsHolderAndIsNotHandedToCommands) {
  const test::TemporaryFolder folder("tallymate-lock");
  {
    const FolderClaim claim = claimFolder(folder.path());
    ASSERT_EQ(claim.outcome, FolderClaim::Outcome::Claimed);
    // Every descriptor of the folder or of its lock file closes when a printer command starts.
    const fs::path held = fs::canonical(folder.path());
    int heldOpen = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code unreadable;
      const fs::path target = fs::read_symlink(entry.path(), unreadable);
      if (target != held && target.parent_path() != held) {
        continue;
      }
      ++heldOpen;
      const int fd = std::stoi(entry.path().filename().string());
      EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << target;
    }
    EXPECT_EQ(heldOpen, 2) << "the folder and its lock file";
  }
  fs::remove(folder.path() / std::string(FolderLockFileName));
  EXPECT_EQ(claimFolder(folder.path()).outcome, FolderClaim::Outcome::Claimed)
      << "the folder is free once its holder is gone";
}

struct PlantedCase {
  const char* name;
  std::function<void(const fs::path& lockFile, const fs::path& folder)> plant;
  std::string refusal;
};

class PlantedLockFile : public ::testing::TestWithParam<PlantedCase> {};

// Each is refused rather than followed or locked: a link could lead elsewhere, a lock on a
// file of two names ends when the program closes the other name.
TEST_P(PlantedLockFile, IsNeverFollowedOrLockedAndTheClaimIsRefused) {
  const test::TemporaryFolder folder("tallymate-lock");
  const fs::path lockFile = folder.path() / std::string(FolderLockFileName);
  std::ofstream(folder.path() / "checkreg") << "001234,05,12.5,\"ACME HARDWARE       \"\r\n";
  GetParam().plant(lockFile, folder.path());
  const FolderClaim claim = claimFolder(folder.path());
  EXPECT_FALSE(claim.lock.held());
  EXPECT_EQ(claimRefusal(claim), "tallymate: " + GetParam().refusal + "\n");
  EXPECT_EQ(test::readFile(folder.path() / "checkreg"),
            "001234,05,12.5,\"ACME HARDWARE       \"\r\n");
  EXPECT_FALSE(fs::exists(folder.path() / "elsewhere"));
}

const PlantedCase plantedCases[] = {
    {"a link to a file",
     [](const fs::path& lockFile, const fs::path& folder) {
       fs::create_symlink(folder / "checkreg", lockFile);
     },
     "tallymate.lock is a symbolic link; remove it to claim this folder"},
    {"a link to nowhere",
     [](const fs::path& lockFile, const fs::path& folder) {
       fs::create_symlink(folder / "elsewhere", lockFile);
     },
     "tallymate.lock is a symbolic link; remove it to claim this folder"},
    {"a second name of the register",
     [](const fs::path& lockFile, const fs::path& folder) {
       fs::create_hard_link(folder / "checkreg", lockFile);
     },
     "tallymate.lock is not a plain file of its own; remove it to claim this folder"},
    {"a FIFO",
     [](const fs::path& lockFile, const fs::path&) {
       ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
     },
     "tallymate.lock is not a plain file of its own; remove it to claim this folder"},
    {"a folder", [](const fs::path& lockFile, const fs::path&) { fs::create_directory(lockFile); },
     "cannot lock tallymate.lock: Is a directory"},
};

INSTANTIATE_TEST_SUITE_P(Files, PlantedLockFile, ::testing::ValuesIn(plantedCases),
                         test::CaseName{});

}  // namespace
}  // namespace tally
