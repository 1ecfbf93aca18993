// The claim on the working folder, against lock files that are not what they seem.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "files/folder_lock.h"
#include "support/case_name.h"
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
