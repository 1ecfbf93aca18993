#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_commit.h"
#include "support/faulty_file_layer.h"
#include "support/memory_file_layer.h"

namespace tally {
namespace {

using test::FaultyFileLayer;
using test::MemoryFileLayer;

const std::string OldContents = "old line 1\r\nold line 2\r\n";
const std::string NewContents = "new line\r\n";

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryFile) {
  MemoryFileLayer files;
  files.put("checkreg", OldContents);
  EXPECT_EQ(writeFileAtomically(files, "checkreg", NewContents), CommitResult::Done);
  EXPECT_EQ(files.contents("checkreg"), NewContents);
  EXPECT_EQ(files.names(), std::vector<std::string>{"checkreg"});
}

TEST(AtomicWrite, CreatesAMissingFile) {
  MemoryFileLayer files;
  EXPECT_EQ(writeFileAtomically(files, "balance", ""), CommitResult::Done);
  EXPECT_EQ(files.contents("balance"), "");
}

TEST(AtomicWrite, WritesThroughATemporaryFileAndRenamesIt) {
  MemoryFileLayer files;
  FaultyFileLayer faulty(files);
  EXPECT_EQ(writeFileAtomically(faulty, "checkreg", NewContents), CommitResult::Done);
  EXPECT_EQ(faulty.log(), (std::vector<std::string>{"create checkreg.tmp", "write checkreg.tmp",
                                                    "flush checkreg.tmp", "close checkreg.tmp",
                                                    "rename checkreg.tmp checkreg"}));
}

// Every single operation of the write fails once in turn: the old file stays whole and the
// temporary file is gone.
TEST(AtomicWrite, AnyFailedStepLeavesTheOldFileWhole) {
  for (int failing = 1;; ++failing) {
    MemoryFileLayer files;
    files.put("checkreg", OldContents);
    FaultyFileLayer faulty(files);
    faulty.failOperation(failing);
    const bool written =
        writeFileAtomically(faulty, "checkreg", NewContents) != CommitResult::Refused;
    if (faulty.failureCount() == 0) {
      EXPECT_TRUE(written);
      EXPECT_EQ(files.contents("checkreg"), NewContents);
      EXPECT_GT(failing, 5);
      break;
    }
    EXPECT_FALSE(written) << faulty.log()[static_cast<std::size_t>(failing - 1)];
    EXPECT_EQ(files.contents("checkreg"), OldContents);
    EXPECT_EQ(files.names(), std::vector<std::string>{"checkreg"});
  }
}

// A disk that fails for good from some step on cannot even remove the temporary file; the
// old file must still be whole.
TEST(AtomicWrite, ADiskThatStopsWorkingLeavesTheOldFileWhole) {
  for (int failing = 1; failing <= 5; ++failing) {
    MemoryFileLayer files;
    files.put("checkreg", OldContents);
    FaultyFileLayer faulty(files);
    faulty.failFromOperation(failing);
    EXPECT_EQ(writeFileAtomically(faulty, "checkreg", NewContents), CommitResult::Refused);
    EXPECT_EQ(files.contents("checkreg"), OldContents) << "failing from " << failing;
  }
}

TEST(AtomicWrite, AFullDiskLeavesTheOldFileWhole) {
  MemoryFileLayer files;
  files.put("checkreg", OldContents);
  FaultyFileLayer faulty(files);
  faulty.setDiskSpace(4);
  EXPECT_EQ(writeFileAtomically(faulty, "checkreg", NewContents), CommitResult::Refused);
  EXPECT_EQ(files.contents("checkreg"), OldContents);
  EXPECT_EQ(files.names(), std::vector<std::string>{"checkreg"});
}

TEST(AtomicWrite, ContentsThatJustFitAreWritten) {
  MemoryFileLayer files;
  FaultyFileLayer faulty(files);
  faulty.setDiskSpace(NewContents.size());
  EXPECT_EQ(writeFileAtomically(faulty, "checkreg", NewContents), CommitResult::Done);
  EXPECT_EQ(files.contents("checkreg"), NewContents);
}

}  // namespace
}  // namespace tally
