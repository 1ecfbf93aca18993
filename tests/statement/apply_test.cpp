// The statement command on a register folder of the real file system: what --apply writes,
// that a second apply writes nothing, that nothing is written without it or while another
// copy works in the folder, and the report's totals as Balance Statement shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "files/folder_lock.h"
#include "files/register_line.h"
#include "statement/command.h"
#include "support/case_name.h"
#include "support/faulty_file_layer.h"
#include "support/memory_file_layer.h"
#include "support/program_run.h"
#include "support/statement_rows.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

using statement::RowKind;

std::string lines(const std::vector<RegisterEntry>& entries) {
  std::string text;
  for (const RegisterEntry& entry : entries) {
    text += registerLine(entry);
  }
  return text;
}

// A month of the register, in the order it was entered: two checks, a withdrawal of
// December 3, 2026, a deposit at index 4.
const std::vector<RegisterEntry> Month = {{102, 5, 35.5f, "ALICE"},
                                          {101, 7, 20, "BOB"},
                                          {120326, 49, 45.1f, "^ AUTO WITHDRAWAL ^"},
                                          {150004, 50, 500, "<< DEPOSIT >>"}};

// The bank's side of it: check 101, the withdrawal a day later, the deposit, a fee and interest.
const std::vector<BankRow> MonthRows = {
    {.date = "2026-12-02", .cents = -2000, .check = 101, .id = "F1", .text = "CHECK 101"},
    {.date = "2026-12-04", .cents = -4510, .id = "F2", .text = "POWER CO"},
    {.date = "2026-12-06", .cents = 50000, .kind = RowKind::OtherCredit, .id = "F3"},
    {.date = "2026-12-31", .cents = -500, .kind = RowKind::Fee, .id = "F4", .text = "FEE"},
    {.date = "2026-12-31", .cents = 12, .kind = RowKind::Interest, .id = "F5"}};

class StatementApply : public ::testing::Test {
 protected:
  StatementApply() {
    writeFiles(folder.path(), {{"checkreg", lines(Month)}, {"balance", "1000\r\n"}});
  }

  // A run's report shows the rows of its statement file: the fixture keeps every file it ran.
  statement::StatementRun run(bool apply, statement::StatementFile file,
                              statement::ReportFormat report = statement::ReportFormat::Text,
                              bool bookAll = false) {
    statement::StatementOptions options;
    options.apply = apply;
    options.report = report;
    options.bookAll = bookAll;
    options.statementPath = "bank.ofx";
    DiskFileLayer disk(folder.path());
    const statement::StatementFile& kept = filesRun.emplace_back(std::move(file));
    return statement::matchStatementFile(disk, folder.path(), options, {}, kept, surroundings);
  }

  TemporaryFolder folder{"statement-apply"};
  FixedClock clock{{2027, 1, 4}};
  // The marker of a save is waited out without the real clock.
  int pauses = 0;
  statement::CommandSurroundings surroundings{clock, [this] { ++pauses; }};
  // The register's balance of 1000 came from an opening 600.60 less the two checks and the
  // withdrawal plus the deposit; the bank's closing balance is that opening less check 101
  // and the withdrawal, plus the deposit, less the fee, plus the interest: check 102 is still
  // outstanding.
  statement::StatementFile month = checkingStatement(MonthRows, 103062);
  std::deque<statement::StatementFile> filesRun;
};

TEST_F(StatementApply, ClearsAndBooksInTheOrderSortCheckFileLeaves) {
  const statement::StatementRun result = run(true, month);
  EXPECT_EQ(result.status, 0) << result.messages << statement::reportText(result);
  const FolderFiles files = folderFiles(folder.path());
  // Booked at indexes 5 and 6 as Remove Returned Documents books them, then every line in
  // ascending order, the cleared documents last.
  EXPECT_EQ(files.at("checkreg"), lines({{102, 5, 35.5f, "ALICE"},
                                         {500101, 7, 20, "BOB"},
                                         {620326, 49, 45.1f, "^ AUTO WITHDRAWAL ^"},
                                         {625005, 48, 5, "{{ SERVICE }}"},
                                         {650004, 50, 500, "<< DEPOSIT >>"},
                                         {650006, 50, .12f, "~~ AUTOMATIC ~~"}}));
  // Only what was booked changes the balance.
  EXPECT_EQ(files.at("balance"), "995.12\r\n");
  EXPECT_EQ(files.at("statement.seen"),
            "tallymate statement.seen 1\n"
            "111\tid:F1\t2026-12-02\t-2000\t101\t2000\t7\t2027-01-04\tCHECK 101\n"
            "111\tid:F2\t2026-12-04\t-4510\t120326\t4510\t49\t2027-01-04\tPOWER CO\n"
            "111\tid:F3\t2026-12-06\t50000\t150004\t50000\t50\t2027-01-04\tBANK ROW\n"
            "111\tid:F4\t2026-12-31\t-500\t125005\t500\t48\t2027-01-04\tFEE\n"
            "111\tid:F5\t2026-12-31\t12\t150006\t12\t50\t2027-01-04\tBANK ROW\n");
  EXPECT_NE(
      statement::reportText(result).find("The Balance Error is: .................. $    0.00"),
      std::string::npos)
      << statement::reportText(result);
}

TEST_F(StatementApply, ASecondApplyChangesNothing) {
  ASSERT_EQ(run(true, month).status, 0);
  const FolderFiles once = folderFiles(folder.path());
  const statement::StatementRun again = run(true, month);
  EXPECT_EQ(again.status, 0) << statement::reportText(again);
  EXPECT_EQ(folderFiles(folder.path()), once);
  EXPECT_NE(statement::reportText(again).find("SEEN (5)"), std::string::npos)
      << statement::reportText(again);
  EXPECT_NE(statement::reportText(again).find("The Balance Error is: .................. $    0.00"),
            std::string::npos);
  // A later download that overlaps it adds only its new row.
  std::vector<BankRow> later = MonthRows;
  later.push_back({.date = "2027-01-02", .cents = -3550, .check = 102, .id = "F6"});
  EXPECT_EQ(run(true, checkingStatement(later)).status, 0);
  const std::string seen = folderFiles(folder.path()).at("statement.seen");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), 7);
  EXPECT_NE(folderFiles(folder.path()).at("checkreg").find("500102,05,35.5"), std::string::npos);
}

TEST_F(StatementApply, WithoutApplyNothingIsWritten) {
  const FolderFiles before = folderFiles(folder.path());
  const statement::StatementRun result = run(false, month);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(folderFiles(folder.path()), before);
  EXPECT_NE(statement::reportText(result).find("MATCHED (3)"), std::string::npos)
      << statement::reportText(result);
  // The totals are those the apply would give.
  EXPECT_NE(
      statement::reportText(result).find("The Balance Error is: .................. $    0.00"),
      std::string::npos);
}

// Every operation of the apply failing in turn: the folder is then, once the next start has
// finished what a commit left, all as it was (and the command said it wrote nothing) or all
// applied; never the register of one and the memory of the other.
TEST_F(StatementApply, AFailureAtAnyStepLeavesTheFolderAllOldOrAllNew) {
  const FolderFiles old = folderFiles(folder.path());
  statement::StatementOptions options;
  options.apply = true;
  options.statementPath = "bank.ofx";
  ASSERT_EQ(run(true, month).status, 0);
  FolderFiles applied = folderFiles(folder.path());
  int operations = 0;
  for (int failing = 1;; ++failing) {
    TemporaryFolder trial("statement-fault");
    writeFiles(trial.path(), old);
    DiskFileLayer disk(trial.path());
    FaultyFileLayer faulty(disk);
    faulty.failOperation(failing);
    const statement::StatementRun result =
        statement::matchStatementFile(faulty, trial.path(), options, {}, month, surroundings);
    if (faulty.failureCount() == 0) {
      operations = failing - 1;
      break;
    }
    ASSERT_TRUE(recoverInterruptedCommit(disk).finished) << failing;
    FolderFiles now = folderFiles(trial.path());
    now.erase("tallymate.lock");
    applied.erase("tallymate.lock");
    if (result.status == 1) {
      EXPECT_EQ(now, old) << "operation " << failing << ": " << faulty.log()[failing - 1];
      EXPECT_NE(result.messages, "");
    } else {
      EXPECT_EQ(result.status, 0) << result.messages;
      EXPECT_EQ(now, applied) << "operation " << failing << ": " << faulty.log()[failing - 1];
    }
  }
  EXPECT_GT(operations, 8);
}

TEST_F(StatementApply, ARunningCopyMakesTheApplyRefuse) {
  const FolderClaim running = claimFolder(folder.path());
  ASSERT_EQ(running.outcome, FolderClaim::Outcome::Claimed);
  const FolderFiles before = folderFiles(folder.path());
  const statement::StatementRun result = run(true, month);
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(result.report.has_value());
  EXPECT_NE(result.messages.find("another copy of tallymate"), std::string::npos)
      << result.messages;
  EXPECT_EQ(folderFiles(folder.path()), before);
}

// A check the user cleared by hand is only remembered: its number keeps its one ClearedOffset.
TEST_F(StatementApply, ACheckClearedByHandIsOnlyRemembered) {
  std::vector<RegisterEntry> byHand = Month;
  byHand[1].docNumber += ClearedOffset;
  writeFiles(folder.path(), {{"checkreg", lines(byHand)}});
  const statement::StatementRun result = run(
      true, checkingStatement({{.date = "2026-12-02", .cents = -2000, .check = 101, .id = "H"}}));
  EXPECT_EQ(result.status, 0) << statement::reportText(result);
  const FolderFiles files = folderFiles(folder.path());
  EXPECT_NE(files.at("checkreg").find("500101,07,20,"), std::string::npos) << files.at("checkreg");
  EXPECT_EQ(files.at("checkreg").find("1000101"), std::string::npos);
  EXPECT_EQ(files.at("balance"), "1000\r\n");
  EXPECT_EQ(files.at("statement.seen"),
            "tallymate statement.seen 1\n"
            "111\tid:H\t2026-12-02\t-2000\t101\t2000\t7\t2027-01-04\tBANK ROW\n");
}

TEST_F(StatementApply, RowsLeftForTheUserGiveStatusThreeAndAreNotApplied) {
  const statement::StatementRun result = run(
      true,
      checkingStatement({{.cents = -2001, .check = 101, .id = "X1"}, {.cents = -999, .id = "X2"}}));
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(folderFiles(folder.path()).count("statement.seen"), 0u);
  EXPECT_EQ(folderFiles(folder.path()).at("checkreg"), lines(Month));
  EXPECT_NE(statement::reportText(result).find("NEEDS YOU (2)"), std::string::npos)
      << statement::reportText(result);
}

TEST_F(StatementApply, AMemoryThatCannotBeReadIsRefusedWithItsLine) {
  writeFiles(folder.path(), {{"statement.seen", "tallymate statement.seen 1\nbroken\n"}});
  const FolderFiles before = folderFiles(folder.path());
  const statement::StatementRun result = run(true, month);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.messages.find("statement.seen, line 2: "), std::string::npos) << result.messages;
  EXPECT_EQ(folderFiles(folder.path()).at("checkreg"), before.at("checkreg"));
}

// A row left for the user names in the CSV report the document it was measured against,
// where there is one.
TEST_F(StatementApply, CsvReportNamesTheCheckOfAMismatchAndOfAPossibleRow) {
  const statement::StatementRun result =
      run(false,
          checkingStatement({{.date = "2026-12-02", .cents = -2001, .check = 101, .id = "M"},
                             {.date = "2026-12-03", .cents = -3550, .id = "P"}}),
          statement::ReportFormat::Csv);
  EXPECT_EQ(result.status, 3);
  const std::string csv = statement::reportText(result);
  EXPECT_NE(csv.find("\r\nmismatch,2026-12-02,-20.01,101,M,BANK ROW,101,\"check 101 is in the "
                     "register for 20.00, the bank paid 20.01: "),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\r\npossible,2026-12-03,-35.50,,P,BANK ROW,102,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\noutstanding,,-35.50,,,ALICE,102,"), std::string::npos) << csv;
}

TEST_F(StatementApply, CsvReportHasOneRowPerStatementRowAndOutstandingDocument) {
  std::vector<BankRow> rows = MonthRows;
  rows[1].text = "POWER, \"CO\"\nLINE 2";
  const statement::StatementRun result =
      run(false, checkingStatement(rows), statement::ReportFormat::Csv);
  EXPECT_EQ(statement::reportText(result),
            "status,date,amount,check,ref,text,document,note\r\n"
            "matched,2026-12-02,-20.00,101,F1,CHECK 101,101,check 101\r\n"
            "matched,2026-12-04,-45.10,,F2,\"POWER, \"\"CO\"\"\nLINE 2\",120326,"
            "\"withdrawal of 12/03/26, 1 day from the bank date\"\r\n"
            "matched,2026-12-06,500.00,,F3,BANK ROW,150004,deposit 150004\r\n"
            "booked,2026-12-31,-5.00,,F4,FEE,125005,service charge\r\n"
            "booked,2026-12-31,0.12,,F5,BANK ROW,150006,automatic deposit (interest)\r\n"
            "outstanding,,-35.50,,,ALICE,102,check not yet paid by the bank\r\n");
}

// A number is reused: an archive takes February's applied service charge 625003, and March's,
// booked by hand at the same index, is numbered, priced and coded alike. Only what is certain
// names a document; the rest counts as cleared by hand, and the bank's row of it is never
// booked once more.
struct ReuseCase {
  std::string name;
  std::vector<RegisterEntry> entries;
  std::string memoryLine;
  // An archive written today holding these documents.
  std::vector<RegisterEntry> archived;
  BankRow row;
  int status;
  bool booked;
};

class NumberReuse : public StatementApply, public ::testing::WithParamInterface<ReuseCase> {};

const RegisterEntry HandFee{625003, 48, 5, "{{ SERVICE }}"};
const RegisterEntry ArchivedFee{125003, 48, 5, "{{ SERVICE }}"};
const BankRow MarchFee{
    .date = "2027-03-31", .cents = -500, .kind = RowKind::Fee, .id = "MARFEE", .text = "FEE"};

TEST_P(NumberReuse, AHandBookedDocumentIsNeverBookedAgain) {
  const ReuseCase& test = GetParam();
  FolderFiles files = {{"checkreg", lines(test.entries)},
                       {"statement.seen", "tallymate statement.seen 1\n" + test.memoryLine}};
  if (!test.archived.empty()) {
    files["CHK0227.ACV"] = lines(test.archived);
  }
  writeFiles(folder.path(), files);
  const statement::StatementRun result =
      run(true, checkingStatement({test.row}), statement::ReportFormat::Text, true);
  EXPECT_EQ(result.status, test.status) << result.messages << statement::reportText(result);
  const std::string checkreg = folderFiles(folder.path()).at("checkreg");
  const auto entries = static_cast<std::size_t>(std::count(checkreg.begin(), checkreg.end(), '\n'));
  EXPECT_EQ(entries > test.entries.size(), test.booked) << checkreg;
}

INSTANTIATE_TEST_SUITE_P(
    Memory, NumberReuse,
    ::testing::Values(ReuseCase{"ArchivedSinceTheApply",
                                {HandFee},
                                "111\tid:FEBFEE\t2027-02-28\t-500\t125003\t500\t48\t2026-12-01\n",
                                {ArchivedFee},
                                MarchFee,
                                3,
                                false},
                      ReuseCase{"AnEarlierLineWithoutTheDay",
                                {HandFee},
                                "111\tid:FEBFEE\t2027-02-28\t-500\t125003\n",
                                {ArchivedFee},
                                MarchFee,
                                3,
                                false},
                      // February's fee is still in the register: this month's is booked.
                      ReuseCase{"StillInTheRegister",
                                {HandFee},
                                "111\tid:FEBFEE\t2027-02-28\t-500\t125003\t500\t48\t2026-12-01\n",
                                {},
                                MarchFee,
                                0,
                                true},
                      // An archive written before the apply holds an older fee of that number.
                      ReuseCase{"ArchivedBeforeTheApply",
                                {HandFee},
                                "111\tid:FEBFEE\t2027-02-28\t-500\t125003\t500\t48\t2099-03-01\n",
                                {ArchivedFee},
                                MarchFee,
                                0,
                                true},
                      // A withdrawal booked with --book-all and one cleared by hand, of one date
                      // and amount: the account code tells which one the memory names.
                      ReuseCase{"TwoWithdrawalsOfOneDate",
                                {{532727, 49, 30, "^ AUTO WITHDRAWAL ^"},
                                 {532727, 12, 30, "^ AUTO WITHDRAWAL ^"}},
                                "111\tid:W1\t2027-03-27\t-3000\t32727\t3000\t49\t2027-03-31\n",
                                {},
                                {.date = "2027-03-28", .cents = -3000, .id = "W2", .text = "GYM"},
                                3,
                                false}),
    CaseName{});

// Two rows of one download with one bank id are two rows: the second, left to be entered,
// is cleared once its check is entered.
TEST_F(StatementApply, TwoRowsOfOneBankIdAreTwoRows) {
  writeFiles(folder.path(), {{"checkreg", lines({{101, 7, 20, "BOB"}})}});
  const statement::StatementFile file =
      checkingStatement({{.date = "2026-12-02", .cents = -2000, .check = 101, .id = "SAME"},
                         {.date = "2026-12-03", .cents = -1500, .check = 102, .id = "SAME"}});
  EXPECT_EQ(run(true, file).status, 3);
  writeFiles(folder.path(), {{"checkreg", folderFiles(folder.path()).at("checkreg") +
                                              registerLine({102, 7, 15, "CAROL"})}});
  const statement::StatementRun again = run(true, file);
  EXPECT_EQ(again.status, 0) << statement::reportText(again);
  EXPECT_NE(folderFiles(folder.path()).at("checkreg").find("500102,07,15,"), std::string::npos);
}

// An archive of the statement's months that cannot be read may hold any of its rows: it is
// named, and --apply writes nothing. So is one that no record reads from, one cut short, or
// one with a line the program would misread (it may have lost the very documents of the
// rows: a withdrawal read as 0.00 would be booked again); the message says why. One of
// another month changes nothing.
TEST_F(StatementApply, AnUnreadableArchiveOfTheRowsMonthsStopsTheApply) {
  struct Case {
    std::string archive;
    std::string contents;
    bool refused;
    std::string why = "";
  };
  const std::string good = "000099,05,1,\"X                   \"\r\n";
  for (const Case& test :
       {Case{"CHK1226.ACV", good, true}, Case{"CHK1126.ACV", good, true},
        Case{"CHK0626.ACV", good, true},
        Case{"CHK1226.ACV", std::string("\0\0garbage\0", 10), false, "cut short"},
        Case{"CHK1226.ACV", good + "120326,49,45.1,\"^ AUTO", false, "cut short"},
        Case{"CHK1226.ACV", good + "120326,49,$45.10,\"^ AUTO WITHDRAWAL ^ \"\r\n", false,
             "(line 2: the amount is not a number: \"$45.10\")"},
        Case{"CHK0626.ACV", good + "101;07;20;BOB\r\n", false, "(line 2: "}}) {
    const std::string& archive = test.archive;
    MemoryFileLayer files;
    files.put("checkreg", lines(Month));
    files.put("balance", "1000\r\n");
    files.put(archive, test.contents);
    if (test.refused) {
      files.refuse(archive, MemoryFileLayer::Call::Read, EIO);
    }
    const bool ofTheRows = archive != "CHK0626.ACV";
    for (const bool apply : {false, true}) {
      statement::StatementOptions options;
      options.apply = apply;
      options.statementPath = "bank.ofx";
      const statement::StatementRun result =
          statement::matchStatementFile(files, folder.path(), options, {}, month, surroundings);
      EXPECT_NE(result.messages.find(archive + " cannot be read"), std::string::npos)
          << archive << ": " << result.messages;
      EXPECT_NE(result.messages.find(test.why), std::string::npos)
          << archive << ": " << result.messages;
      EXPECT_EQ(result.status, apply && ofTheRows ? 1 : 0) << archive << ": " << result.messages;
      EXPECT_EQ(result.applied, apply && !ofTheRows) << archive;
    }
  }
}

// A save of the running program stands for a moment: the report waits it out and reads the
// files it left; a marker that stays is an interrupted save, after a bounded wait.
TEST_F(StatementApply, AReportWaitsOutASaveButNotAnInterruptedOne) {
  writeFiles(folder.path(), {{"tallymate.commit", "tallymate commit 2\n"}});
  surroundings.pauseBriefly = [this] {
    if (++pauses == 3) {
      std::filesystem::remove(folder.path() / "tallymate.commit");
    }
  };
  const statement::StatementRun during = run(false, month);
  EXPECT_EQ(during.status, 0) << during.messages;
  EXPECT_EQ(pauses, 3);

  writeFiles(folder.path(), {{"tallymate.commit", "tallymate commit 2\n"}});
  pauses = 0;
  surroundings.pauseBriefly = [this] { ++pauses; };
  const statement::StatementRun interrupted = run(false, month);
  EXPECT_EQ(interrupted.status, 1);
  EXPECT_NE(interrupted.messages.find("a save of the register was interrupted"), std::string::npos)
      << interrupted.messages;
  EXPECT_GT(pauses, 3);
  EXPECT_LT(pauses, 100);
}

}  // namespace
}  // namespace tally::test
