// Reading an archive into the account totals and the found tables.
#include <gtest/gtest.h>

#include <string>

#include "summary/archive_scan.h"
#include "support/register_data.h"

namespace tally::test {
namespace {

// The menu's choices: sum by account, locate the documents of one account, and any other key.
constexpr int SumByAccount = 1;
constexpr int LocateAccount = 2;
constexpr int OtherChoice = 5;

SummaryState stateFor(float selectedAccount) {
  SummaryState state;
  state.selectedAccount = selectedAccount;
  return state;
}

TEST(ArchiveScan, SumsAmountsByAccountCodeWithoutRounding) {
  SummaryState state;
  const std::string archive = archiveLine(101, 5, 12.5f) + archiveLine(102, 5, .004f) +
                              archiveLine(103, 5, .004f) + archiveLine(150001, 50, 250) +
                              archiveLine(104, 7, -3);
  ASSERT_TRUE(scanArchive(state, SumByAccount, archive));
  EXPECT_FLOAT_EQ(state.accountTotals[5], 12.508f);
  EXPECT_EQ(state.accountTotals[50], 250);
  EXPECT_EQ(state.accountTotals[7], -3);
  EXPECT_EQ(state.nextFoundSlot, 1);
}

TEST(ArchiveScan, AccountCodesOutsideTheTableAreLeftOut) {
  SummaryState state;
  const std::string archive =
      "000101,99,10,\"A\"\r\n000102,-1,20,\"B\"\r\n000103,51,30,\"C\"\r\n"
      "000104,0,1,\"D\"\r\n000105,50,2,\"E\"\r\n";
  ASSERT_TRUE(scanArchive(state, SumByAccount, archive));
  SummaryState expected;
  expected.accountTotals[0] = 1;
  expected.accountTotals[50] = 2;
  EXPECT_EQ(state.accountTotals, expected.accountTotals);
}

TEST(ArchiveScan, AFractionalCodeGoesToTheEvenNeighbour) {
  SummaryState state;
  ASSERT_TRUE(scanArchive(state, SumByAccount, "000101,1.5,10,\"A\"\r\n000102,2.5,1,\"B\"\r\n"));
  EXPECT_EQ(state.accountTotals[2], 11);
  EXPECT_EQ(state.accountTotals[1], 0);
  EXPECT_EQ(state.accountTotals[3], 0);
}

TEST(ArchiveScan, CollectsTheSelectedAccountInFileOrder) {
  SummaryState state = stateFor(7);
  const std::string archive = archiveLine(101, 7, 1) + archiveLine(102, 8, 2) +
                              archiveLine(31589, 7, 3) + archiveLine(150004, 7, 4);
  ASSERT_TRUE(scanArchive(state, LocateAccount, archive));
  EXPECT_EQ(state.nextFoundSlot, 4);
  EXPECT_EQ(state.foundDocNumbers[1], 101);
  EXPECT_EQ(state.foundDocNumbers[2], 31589);
  EXPECT_EQ(state.foundDocNumbers[3], 150004);
  EXPECT_EQ(state.foundAmounts[2], 3);
  EXPECT_EQ(state.foundDocNumbers[4], 0);
  EXPECT_EQ(state.accountTotals[7], 0);
}

TEST(ArchiveScan, AFractionalSelectedAccountMatchesNothing) {
  SummaryState state = stateFor(1.5f);
  ASSERT_TRUE(scanArchive(state, LocateAccount, archiveLine(101, 1, 1) + archiveLine(102, 2, 2)));
  EXPECT_EQ(state.nextFoundSlot, 1);
}

TEST(ArchiveScan, RecordsBeyondTheTwoHundredthAreLeftOut) {
  SummaryState state = stateFor(3);
  std::string archive;
  for (int n = 1; n <= 250; ++n) {
    archive += archiveLine(static_cast<float>(n), 3, static_cast<float>(n));
  }
  ASSERT_TRUE(scanArchive(state, LocateAccount, archive));
  EXPECT_EQ(state.nextFoundSlot, FoundSlots + 1);
  EXPECT_EQ(state.foundDocNumbers[FoundSlots], 200);
  EXPECT_EQ(state.foundAmounts[FoundSlots], 200);
}

TEST(ArchiveScan, OtherChoicesOnlyReadTheRecords) {
  SummaryState state = stateFor(5);
  ASSERT_TRUE(scanArchive(state, OtherChoice, archiveLine(101, 5, 1)));
  EXPECT_EQ(state.accountTotals[5], 0);
  EXPECT_EQ(state.nextFoundSlot, 1);
  EXPECT_FALSE(scanArchive(state, OtherChoice, "000101,05"));
}

TEST(ArchiveScan, WellFormedEndings) {
  const std::string line = "000101,05,12.5,\"ACME                \"";
  const std::string cases[] = {
      "",                         // an empty archive
      line + "\r\n",              // the usual last line end
      line,                       // no line end after the last record
      line + "\r\n\x1a",          // a Ctrl-Z after the last line
      line + "\r\n\x1a\r\n\r\n",  // whatever follows the Ctrl-Z is not read
  };
  for (const std::string& archive : cases) {
    SummaryState state;
    EXPECT_TRUE(scanArchive(state, SumByAccount, archive)) << archive;
    EXPECT_EQ(state.accountTotals[5], archive.empty() ? 0 : 12.5f) << archive;
  }
}

TEST(ArchiveScan, AReadPastTheEndFails) {
  const std::string line = "000101,05,12.5,\"ACME                \"\r\n";
  const std::string cases[] = {
      line + "000102,05",     // a record cut short
      line + "000102,05,3,",  // the payee missing at the end
      line + "\r\n",          // an empty line after the last record starts a record
      "   ",                  // blanks only
  };
  for (const std::string& archive : cases) {
    SummaryState state;
    EXPECT_FALSE(scanArchive(state, SumByAccount, archive)) << archive;
  }
}

TEST(ArchiveScan, ClearingStartsAFreshScan) {
  SummaryState state = stateFor(4);
  state.accountTotals.fill(9);
  state.foundDocNumbers.fill(9);
  state.foundAmounts.fill(9);
  state.nextFoundSlot = 57;
  clearScanTables(state);
  const SummaryState fresh;
  EXPECT_EQ(state.accountTotals, fresh.accountTotals);
  EXPECT_EQ(state.foundDocNumbers, fresh.foundDocNumbers);
  EXPECT_EQ(state.foundAmounts, fresh.foundAmounts);
  EXPECT_EQ(state.nextFoundSlot, 1);
}

}  // namespace
}  // namespace tally::test
