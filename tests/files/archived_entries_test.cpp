// The register file as an interrupted archive meant to leave it, made from the archive.
#include "files/archived_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "files/register_line.h"
#include "support/case_name.h"

namespace tally {
namespace {

const std::string Open = registerLine({101, 5, 12.5f, "OPEN CHECK"});
// The archive holds a cleared entry under its number less 500000: 500102 here is 102 there, and
// 625003 below is 125003, so the two lines differ as text though they record the same entry.
const std::string Cleared = registerLine({500102, 5, 20, "CLEARED CHECK"});
const std::string ClearedArchived = registerLine({102, 5, 20, "CLEARED CHECK"});
const std::string Fee = registerLine({625003, 48, 5, "SERVICE CHARGE"});
const std::string FeeArchived = registerLine({125003, 48, 5, "SERVICE CHARGE"});
// Matches no register entry in these cases, so it must not raise the taken count.
const std::string Earlier = registerLine({99, 1, 1, "EARLIER MONTH"});

std::string withLfEnds(std::string text) {
  // Each pass erases the \r of one pair and searches again from the start, until no \r\n is left.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
    text.erase(at, 1);
  }
  return text;
}

// left is the whole register text expected, line ends included; openAlsoArchived counts entries
// that stay, so they are not in taken.
struct ArchivedCase {
  const char* name;
  std::string registerFile;
  std::string archive;
  std::string left;
  int taken;
  int openAlsoArchived;
};

class WithoutArchivedEntries : public ::testing::TestWithParam<ArchivedCase> {};

TEST_P(WithoutArchivedEntries, TakesOutWhatTheArchiveHoldsAndNoMore) {
  const ArchivedCase& c = GetParam();
  const RegisterWithoutArchived result = withoutArchivedEntries(c.registerFile, c.archive);
  EXPECT_EQ(result.contents, c.left);
  EXPECT_EQ(result.taken, c.taken);
  EXPECT_EQ(result.openAlsoArchived, c.openAlsoArchived);
}

// Must stay below the strings it joins, since these are initialized in order of definition. Two
// equal cleared entries against one archive line give taken 1 and leave one copy.
const ArchivedCase archivedCases[] = {
    {"the archived entries leave, the open one stays", Open + Cleared + Fee,
     Earlier + ClearedArchived + FeeArchived, Open, 2, 0},
    {"a cleared entry the archive does not hold stays", Open + Cleared + Fee, Earlier + FeeArchived,
     Open + Cleared, 1, 0},
    {"each archive line takes out one entry", Cleared + Cleared, ClearedArchived, Cleared, 1, 0},
    {"lines with LF ends compare", withLfEnds(Open + Cleared), withLfEnds(ClearedArchived), Open, 1,
     0},
    {"an open entry the archive also holds stays and is counted", Open + Cleared,
     ClearedArchived + Open, Open, 1, 1},
    {"an empty register", "", ClearedArchived, "", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Files, WithoutArchivedEntries, ::testing::ValuesIn(archivedCases),
                         test::CaseName{});

}  // namespace
}  // namespace tally
