#include "files/line_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/register_line.h"
#include "support/case_name.h"
#include "support/faulty_file_layer.h"
#include "support/memory_file_layer.h"

namespace tally {
namespace {

using test::CaseName;

using test::FaultyFileLayer;
using test::MemoryFileLayer;

struct SortCase {
  const char* name;
  std::string before;
  std::string after;
};

class LineSorting : public ::testing::TestWithParam<SortCase> {};

TEST_P(LineSorting, SortsWholeLinesInByteOrder) {
  MemoryFileLayer files;
  files.put("checkreg", GetParam().before);
  EXPECT_EQ(sortFileLines(files, "checkreg"), CommitResult::Done);
  EXPECT_EQ(files.contents("checkreg"), GetParam().after);
  EXPECT_EQ(files.names(), std::vector<std::string>{"checkreg"});
}

const SortCase sortCases[] = {
    {"unsorted lines", "c\r\na\r\nb\r\n", "a\r\nb\r\nc\r\n"},
    {"already sorted", "a\r\nb\r\n", "a\r\nb\r\n"},
    {"a last line without line end", "b\r\na", "a\r\nb\r\n"},
    {"LF and lone CR end lines too", "c\nb\ra\r\n", "a\r\nb\r\nc\r\n"},
    {"a shorter line sorts before its longer neighbour", "ab\r\na\r\n", "a\r\nab\r\n"},
    {"duplicates are kept", "b\r\na\r\nb\r\n", "a\r\nb\r\nb\r\n"},
    {"bytes above 127 sort after ASCII", "\xe9t\xe9\r\nzoo\r\n", "zoo\r\n\xe9t\xe9\r\n"},
    {"empty lines are kept and sort first", "b\r\n\r\na\r\n", "\r\na\r\nb\r\n"},
    {"Ctrl-Z ends the file", "b\r\na\r\n\x1a", "a\r\nb\r\n"},
    {"an empty file stays empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Files, LineSorting, ::testing::ValuesIn(sortCases), CaseName{});

TEST(SortFileLines, PutsRegisterLinesInDocumentNumberOrder) {
  // Negative check numbers come before all others, among themselves by their digits.
  const std::vector<float> inTextOrder = {-5,     -12,    3,      1234,   31589,  123199,
                                          150001, 150200, 501234, 531589, 625001, 650012};
  std::string reversed;
  std::string expected;
  for (std::size_t k = 0; k < inTextOrder.size(); ++k) {
    reversed += registerLine({inTextOrder[inTextOrder.size() - 1 - k], 1, 1, "P"});
    expected += registerLine({inTextOrder[k], 1, 1, "P"});
  }
  MemoryFileLayer files;
  files.put("checkreg", reversed);
  ASSERT_EQ(sortFileLines(files, "checkreg"), CommitResult::Done);
  EXPECT_EQ(files.contents("checkreg"), expected);
}

TEST(SortFileLines, AMissingFileIsNotCreated) {
  MemoryFileLayer files;
  EXPECT_EQ(sortFileLines(files, "temp.srt"), CommitResult::Refused);
  EXPECT_TRUE(files.names().empty());
}

TEST(SortFileLines, AnyFailureLeavesTheFileAsItWas) {
  const std::string before = "c\r\na\r\nb\r\n";
  for (int failing = 1;; ++failing) {
    MemoryFileLayer files;
    files.put("CHK0188.ACV", before);
    FaultyFileLayer faulty(files);
    faulty.failOperation(failing);
    const bool sorted = sortFileLines(faulty, "CHK0188.ACV") != CommitResult::Refused;
    if (faulty.failureCount() == 0) {
      EXPECT_TRUE(sorted);
      EXPECT_EQ(files.contents("CHK0188.ACV"), "a\r\nb\r\nc\r\n");
      break;
    }
    EXPECT_FALSE(sorted);
    EXPECT_EQ(files.contents("CHK0188.ACV"), before) << "failing operation " << failing;
    EXPECT_EQ(files.names(), std::vector<std::string>{"CHK0188.ACV"});
  }
}

TEST(SortFileLines, AFullDiskLeavesTheFileAsItWas) {
  MemoryFileLayer files;
  files.put("checkreg", "b\r\na\r\n");
  FaultyFileLayer faulty(files);
  faulty.setDiskSpace(3);
  EXPECT_EQ(sortFileLines(faulty, "checkreg"), CommitResult::Refused);
  EXPECT_EQ(files.contents("checkreg"), "b\r\na\r\n");
}

}  // namespace
}  // namespace tally
