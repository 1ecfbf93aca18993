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
  EXPECT_EQ(files.read("checkreg"), contents);
}

TEST_F(DiskFiles, ReadGivesNothingForWhatIsNoFile) {
  EXPECT_EQ(files.read("missing"), std::nullopt);
  fs::create_directory(folder_ / "folder");
  EXPECT_EQ(files.read("folder"), std::nullopt);
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(files.read("fifo"), std::nullopt) << "and did not block";
}

TEST_F(DiskFiles, ReadRefusesAFileOverTheLimit) {
  put("big", "");
  fs::resize_file(folder_ / "big", MaxReadableFileSize + 1);
  EXPECT_EQ(files.read("big"), std::nullopt);
  fs::resize_file(folder_ / "big", MaxReadableFileSize);
  const auto contents = files.read("big");
  ASSERT_TRUE(contents.has_value());
  EXPECT_EQ(contents->size(), MaxReadableFileSize);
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
  EXPECT_FALSE(files.exists("missing")) << "rewrite creates nothing";
}

TEST_F(DiskFiles, RenameReplacesAndRemoveDeletes) {
  put("a", "A");
  put("b", "B");
  EXPECT_TRUE(files.rename("a", "b"));
  EXPECT_EQ(slurp("b"), "A");
  EXPECT_FALSE(files.exists("a"));
  EXPECT_FALSE(files.rename("a", "b"));
  EXPECT_TRUE(files.remove("b"));
  EXPECT_FALSE(files.remove("b"));
  EXPECT_TRUE(names().empty());
}

TEST_F(DiskFiles, AtomicWriteOnDisk) {
  put("checkreg", "old\r\n");
  EXPECT_TRUE(writeFileAtomically(files, "checkreg", "new\r\n"));
  EXPECT_EQ(slurp("checkreg"), "new\r\n");
  EXPECT_EQ(names(), std::vector<std::string>{"checkreg"});
}

TEST_F(DiskFiles, NothingCanBeWrittenInAMissingFolder) {
  DiskFileLayer nowhere(folder_ / "missing");
  EXPECT_EQ(nowhere.createTemporary("x"), std::nullopt);
  EXPECT_FALSE(writeFileAtomically(nowhere, "x", "data"));
}

TEST_F(DiskFiles, AFailedAtomicWriteOnDiskLeavesNoTemporaryFile) {
  // A folder cannot be replaced by a file.
  fs::create_directory(folder_ / "checkreg");
  put("checkreg/inside", "kept");
  EXPECT_FALSE(writeFileAtomically(files, "checkreg", "new\r\n"));
  EXPECT_EQ(slurp("checkreg/inside"), "kept");
  EXPECT_EQ(names(), std::vector<std::string>{"checkreg"});
}

}  // namespace
}  // namespace tally
