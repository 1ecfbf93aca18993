#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "support/temporary_folder.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

class DiskFiles : public ::testing::Test {
 protected:
  std::string slurp(const std::string& name) const { return test::readFile(folder_ / name); }
  void put(const std::string& name, const std::string& contents) const {
    std::ofstream(folder_ / name, std::ios::binary) << contents;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      result.push_back(entry.path().filename().string());
    }
    std::sort(result.begin(), result.end());
    return result;
  }

  const test::TemporaryFolder temporary_{"tallymate-files"};
  const fs::path folder_ = temporary_.path();
  DiskFileLayer files{folder_};
};

TEST_F(DiskFiles, ReadsAFileWhole) {
  const std::string contents = std::string("a\r\n\0\x1a\xff", 7);
  put("checkreg", contents);
  EXPECT_EQ(files.read("checkreg").contentsIfFound(), contents);
}

// Only a name that is not there is missing; everything else that is no regular file is
// trouble, with its reason.
TEST_F(DiskFiles, ReadSaysWhatItFoundForWhatIsNoFile) {
  EXPECT_TRUE(files.read("missing").isMissing());
  fs::create_directory(folder_ / "folder");
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink("missing", folder_ / "dangling");
  EXPECT_TRUE(files.read("dangling").isMissing());
  const std::pair<const char*, FileTrouble> troubles[] = {{"folder", FileTrouble::IsAFolder},
                                                          {"fifo", FileTrouble::NotARegularFile}};
  for (const auto& [name, trouble] : troubles) {
    const FileRead read = files.read(name);  // and a FIFO did not block
    ASSERT_TRUE(read.troubled()) << name;
    EXPECT_EQ(read.trouble(), trouble) << name;
  }
  EXPECT_EQ(files.inspect("missing").kind, FileInfo::Kind::Missing);
  EXPECT_EQ(files.inspect("folder").kind, FileInfo::Kind::Other);
  EXPECT_EQ(files.inspect("dangling").kind, FileInfo::Kind::Other) << "a link is not followed";
}

TEST_F(DiskFiles, ReadRefusesAFileOverTheLimit) {
  put("big", "");
  fs::resize_file(folder_ / "big", MaxReadableFileSize + 1);
  EXPECT_EQ(files.read("big").trouble(), FileTrouble::TooLarge);
  fs::resize_file(folder_ / "big", MaxReadableFileSize);
  const FileRead read = files.read("big");
  ASSERT_TRUE(read.found());
  EXPECT_EQ(read.contents().size(), MaxReadableFileSize);
}

TEST_F(DiskFiles, InspectTellsTheNamesOwnerSizeAndTime) {
  put("one", "12345");
  fs::create_hard_link(folder_ / "one", folder_ / "two");
  const FileInfo info = files.inspect("one");
  EXPECT_EQ(info.kind, FileInfo::Kind::Regular);
  EXPECT_EQ(info.links, 2);
  EXPECT_TRUE(info.ownedByUser);
  EXPECT_EQ(info.size, 5);
  EXPECT_GT(info.modified, 0);
}

TEST_F(DiskFiles, TemporaryFilesAreNewAndRewriteEmptiesInPlace) {
  auto first = files.createTemporary("log");
  auto second = files.createTemporary("log");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(isTemporaryOf(first->name, "log")) << first->name;
  EXPECT_NE(first->name, second->name);
  EXPECT_TRUE(first->file->write("new"));
  EXPECT_TRUE(first->file->flush());
  EXPECT_TRUE(first->file->close());
  EXPECT_FALSE(first->file->write("after close"));
  EXPECT_EQ(slurp(first->name), "new");
  EXPECT_EQ(files.regularFilesBeside("log").size(), 2u);

  put("log", "old contents");
  {
    auto file = files.rewrite("log");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->write("short"));
  }  // closed by its owner
  EXPECT_EQ(slurp("log"), "short");
  EXPECT_EQ(files.rewrite("missing"), nullptr);
  EXPECT_TRUE(files.read("missing").isMissing()) << "rewrite creates nothing";
}

TEST_F(DiskFiles, RenameReplacesAndRemoveDeletes) {
  put("a", "A");
  put("b", "B");
  EXPECT_TRUE(files.rename("a", "b"));
  EXPECT_EQ(slurp("b"), "A");
  EXPECT_TRUE(files.read("a").isMissing());
  EXPECT_FALSE(files.rename("a", "b"));
  EXPECT_TRUE(files.remove("b"));
  EXPECT_FALSE(files.remove("b"));
  EXPECT_TRUE(names().empty());
}

TEST_F(DiskFiles, AtomicWriteOnDisk) {
  put("checkreg", "old\r\n");
  EXPECT_EQ(writeFileAtomically(files, "checkreg", "new\r\n"), CommitResult::Done);
  EXPECT_EQ(slurp("checkreg"), "new\r\n");
  EXPECT_EQ(names(), std::vector<std::string>{"checkreg"});
}

TEST_F(DiskFiles, NothingCanBeWrittenInAMissingFolder) {
  DiskFileLayer nowhere(folder_ / "missing");
  EXPECT_EQ(nowhere.createTemporary("x"), std::nullopt);
  EXPECT_EQ(writeFileAtomically(nowhere, "x", "data"), CommitResult::Refused);
}

TEST_F(DiskFiles, AFailedAtomicWriteOnDiskLeavesNoTemporaryFile) {
  // A folder cannot be replaced by a file.
  fs::create_directory(folder_ / "checkreg");
  put("checkreg/inside", "kept");
  EXPECT_EQ(writeFileAtomically(files, "checkreg", "new\r\n"), CommitResult::Refused);
  EXPECT_EQ(slurp("checkreg/inside"), "kept");
  EXPECT_EQ(names(), std::vector<std::string>{"checkreg"});
}

}  // namespace
}  // namespace tally
