// `tallymate statement` from outside: the built program on a register folder of the real file
// system with a small OFX statement, then Balance Statement showing a balance error of 0.00;
// its usage errors, and a running copy that makes --apply refuse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "files/folder_lock.h"
#include "session/session.h"
#include "support/program_run.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

ProgramRun runStatement(const std::filesystem::path& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {TALLYMATE_BINARY, "statement"});
  return runProgramIn(folder, arguments);
}

// Two checks, a withdrawal of December 3, 2026 and a deposit, entered in that order; the
// balance of 1000 came from an opening 600.60.
const FolderFiles Month = {{"checkreg",
                            "000102,05,35.5,\"ALICE               \"\r\n"
                            "000101,07,20,\"BOB                 \"\r\n"
                            "120326,49,45.1,\"^ AUTO WITHDRAWAL ^ \"\r\n"
                            "150004,50,500,\"<< DEPOSIT >>       \"\r\n"},
                           {"balance", "1000\r\n"}};

// The bank's December: check 101, the withdrawal a day late, the deposit, a fee, interest,
// and a closing balance of 600.60 - 20 - 45.10 + 500 - 5 + 0.12; check 102 is outstanding.
constexpr std::string_view December =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD\r\n"
    "<BANKACCTFROM><BANKID>121000248<ACCTID>4711<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
    "<BANKTRANLIST><DTSTART>20261201<DTEND>20261231\r\n"
    "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20261202<TRNAMT>-20.00<FITID>D1<CHECKNUM>101"
    "<NAME>CHECK 101</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261204120000[-5:EST]<TRNAMT>-45.10<FITID>D2"
    "<NAME>POWER CO</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20261206<TRNAMT>500.00<FITID>D3"
    "<NAME>DEPOSIT</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>SRVCHG<DTPOSTED>20261231<TRNAMT>-5.00<FITID>D4"
    "<NAME>MONTHLY FEE</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>INT<DTPOSTED>20261231<TRNAMT>0.12<FITID>D5"
    "<NAME>INTEREST</STMTTRN>\r\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>1030.62<DTASOF>20261231</LEDGERBAL>\r\n"
    "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";

TEST(StatementCommand, AppliedOnceThenBalanceStatementShowsNoBalanceError) {
  const TemporaryFolder folder("statement-month");
  FolderFiles files = Month;
  files["december.ofx"] = std::string(December);
  writeFiles(folder.path(), files);

  const ProgramRun look = runStatement(folder.path(), {"december.ofx"});
  EXPECT_EQ(look.status, 0) << look.errors << look.output;
  EXPECT_EQ(folderFiles(folder.path()), files);

  const ProgramRun apply = runStatement(folder.path(), {"--apply", "december.ofx"});
  EXPECT_EQ(apply.status, 0) << apply.errors << apply.output;
  EXPECT_NE(apply.output.find("MATCHED (3)"), std::string::npos) << apply.output;
  EXPECT_NE(apply.output.find("BOOKED (2)"), std::string::npos);
  const FolderFiles applied = folderFiles(folder.path());
  EXPECT_EQ(applied.at("balance"), "995.12\r\n");

  const ProgramRun again = runStatement(folder.path(), {"--apply", "december.ofx"});
  EXPECT_EQ(again.status, 0) << again.errors;
  EXPECT_NE(again.output.find("SEEN (5)"), std::string::npos) << again.output;
  FolderFiles afterAgain = folderFiles(folder.path());
  afterAgain.erase("tallymate.lock");
  FolderFiles appliedOnce = applied;
  appliedOnce.erase("tallymate.lock");
  EXPECT_EQ(afterAgain, appliedOnce);

  const ProgramRun csv = runStatement(folder.path(), {"--report=csv", "december.ofx"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_TRUE(
      csv.output.starts_with("status,date,amount,check,ref,text,document,note\r\n"
                             "seen,2026-12-02,-20.00,101,D1,CHECK 101,101,"))
      << csv.output;

  // The program itself, on the files the command wrote: Balance Statement with the bank's
  // closing balance.
  DiskFileLayer disk(folder.path());
  SessionParts program(disk);
  ASSERT_TRUE(loadRegisterFiles(program.session));
  program.console.typeLine("1030.62");
  program.console.type(" ");
  EXPECT_EQ(program.runOne(Screen::BalanceStatement), Screen::RectifyMenu);
  EXPECT_EQ(program.trimmedRow(9),
            "         The Outstanding Check & Withdrawal Total is: ..... $   35.50");
  EXPECT_EQ(program.trimmedRow(16),
            "              The Balance Error is: .................. $    0.00");
  expectColours(program, 16, 56, 64, GreenOnBlack);
  // The report of the apply showed every line of the screen as the screen shows it.
  for (const int row : {6, 9, 11, 13, 16, 19, 21}) {
    const std::string shown = program.trimmedRow(row);
    const std::string text = shown.substr(shown.find_first_not_of(' '));
    EXPECT_NE(apply.output.find(text + "\n"), std::string::npos) << text << "\n" << apply.output;
  }
}

// Every row matched or booked, but the bank's closing balance is a cent off what Balance
// Statement will show: the balance error is left for the user (status 3), and the apply is
// made all the same.
TEST(StatementCommand, ABalanceErrorLeavesTheStatementToTheUser) {
  const TemporaryFolder folder("statement-balance-error");
  FolderFiles files = Month;
  std::string december(December);
  december.replace(december.find("1030.62"), 7, "1030.61");
  files["december.ofx"] = december;
  writeFiles(folder.path(), files);
  const ProgramRun look = runStatement(folder.path(), {"december.ofx"});
  EXPECT_EQ(look.status, 3) << look.errors << look.output;
  EXPECT_NE(look.output.find("The Balance Error is: .................. $   -0.01"),
            std::string::npos)
      << look.output;
  const ProgramRun apply = runStatement(folder.path(), {"--apply", "december.ofx"});
  EXPECT_EQ(apply.status, 3) << apply.errors << apply.output;
  EXPECT_EQ(folderFiles(folder.path()).at("balance"), "995.12\r\n");
}

// February's statement booked its fee as 625003, and Output Archive File took it to
// CHK0227.ACV; March's fee, booked by hand, took the same index. March's statement applied
// with --book-all leaves its fee to the user (cleared by hand already?) instead of booking it
// once more.
TEST(StatementCommand, AHandBookedFeeOfAReusedNumberIsNotBookedAgain) {
  const TemporaryFolder folder("statement-reuse");
  const FolderFiles files = {
      {"checkreg",
       "000102,05,35.5,\"ALICE               \"\r\n"
       "625003,48,5,\"{{ SERVICE }}       \"\r\n"},
      {"balance", "1555\r\n"},
      {"CHK0227.ACV", "125003,48,5,\"{{ SERVICE }}       \"\r\n"},
      {"statement.seen",
       "tallymate statement.seen 1\n4711\tid:FEB4\t2027-02-28\t-500\t125003\t500\t48\t"
       "2026-12-01\n"},
      {"march.ofx",
       "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n"
       "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD\r\n"
       "<BANKACCTFROM><BANKID>121000248<ACCTID>4711<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
       "<BANKTRANLIST><DTSTART>20270301<DTEND>20270331\r\n"
       "<STMTTRN><TRNTYPE>SRVCHG<DTPOSTED>20270331<TRNAMT>-5.00<FITID>MAR4"
       "<NAME>MONTHLY FEE</STMTTRN>\r\n"
       "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n"}};
  writeFiles(folder.path(), files);
  const ProgramRun run = runStatement(folder.path(), {"--apply", "--book-all", "march.ofx"});
  EXPECT_EQ(run.status, 3) << run.errors << run.output;
  EXPECT_NE(run.output.find("cleared by hand already? 625003"), std::string::npos) << run.output;
  FolderFiles now = folderFiles(folder.path());
  now.erase("tallymate.lock");
  EXPECT_EQ(now, files);
}

// An OFX statement of account 4711 with these <STMTTRN> elements.
std::string ofxOf(std::string_view transactions, std::string_view closing = "") {
  return "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n"
         "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD\r\n"
         "<BANKACCTFROM><BANKID>121000248<ACCTID>4711<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
         "<BANKTRANLIST>\r\n" +
         std::string(transactions) + "</BANKTRANLIST>" + std::string(closing) +
         "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";
}

// A statement of February 5 to March 4 archived under the month it ends in (CHK0324.ACV): a
// download of February alone still finds its rows there, so --book-all books nothing again.
TEST(StatementCommand, ARowIsFoundInTheArchiveOfTheMonthAfterIt) {
  const TemporaryFolder folder("statement-archived-after");
  const FolderFiles files = {
      {"checkreg", "000102,07,35.5,\"BOB                 \"\r\n"},
      {"balance", "1000\r\n"},
      {"CHK0324.ACV",
       "000101,05,20,\"ALICE               \"\r\n"
       "022624,49,45.1,\"^ AUTO WITHDRAWAL ^ \"\r\n"},
      {"download.ofx",
       ofxOf("<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20240220<TRNAMT>-20.00<FITID>F1<CHECKNUM>101"
             "</STMTTRN>\r\n"
             "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240226<TRNAMT>-45.10<FITID>F2"
             "<NAME>POWER CO</STMTTRN>\r\n")}};
  writeFiles(folder.path(), files);

  const ProgramRun run = runStatement(folder.path(), {"--apply", "--book-all", "download.ofx"});
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("ARCHIVED (2)"), std::string::npos) << run.output;
  FolderFiles after = folderFiles(folder.path());
  after.erase("tallymate.lock");
  EXPECT_EQ(after, files);
}

// March 2024 reconciled by hand and archived (check 101, the withdrawal of March 29, a deposit
// and the service charge); April's check 102 is open. A download of the last 90 days still
// holds March: with --book-all only April is cleared and booked, March's check and withdrawal
// are archived, and its deposit and fee, which a later month could repeat, are left to the
// user. Nothing of March reaches the register a second time.
TEST(StatementCommand, AnArchivedMonthInALaterDownloadIsNotBookedAgain) {
  const TemporaryFolder folder("statement-archived");
  const std::string march =
      "000101,05,20,\"ALICE               \"\r\n"
      "032924,49,45.1,\"^ AUTO WITHDRAWAL ^ \"\r\n"
      "125005,48,5,\"{{ SERVICE }}       \"\r\n"
      "150004,50,500,\"<< DEPOSIT >>       \"\r\n";
  FolderFiles files = {
      {"checkreg", "000102,07,35.5,\"BOB                 \"\r\n"},
      {"balance", "1000\r\n"},
      {"CHK0324.ACV", march},
      {"download.ofx",
       ofxOf("<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20240304<TRNAMT>-20.00<FITID>M1<CHECKNUM>101"
             "</STMTTRN>\r\n"
             "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240306<TRNAMT>500.00<FITID>M2</STMTTRN>\r\n"
             "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240330<TRNAMT>-45.10<FITID>M3"
             "<NAME>POWER CO</STMTTRN>\r\n"
             "<STMTTRN><TRNTYPE>SRVCHG<DTPOSTED>20240331<TRNAMT>-5.00<FITID>M4</STMTTRN>\r\n"
             "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20240403<TRNAMT>-35.50<FITID>A1<CHECKNUM>102"
             "</STMTTRN>\r\n"
             "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240405<TRNAMT>-12.00<FITID>A2"
             "<NAME>WATER</STMTTRN>\r\n")}};
  writeFiles(folder.path(), files);

  const ProgramRun run = runStatement(folder.path(), {"--apply", "--book-all", "download.ofx"});
  EXPECT_EQ(run.status, 3) << run.errors << run.output;
  EXPECT_NE(run.output.find("ARCHIVED (2)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("check 101, already in CHK0324.ACV as 101"), std::string::npos);
  EXPECT_NE(run.output.find("withdrawal of 03/29/24, 1 day from the bank date, already in "
                            "CHK0324.ACV"),
            std::string::npos);
  EXPECT_NE(run.output.find("already in CHK0324.ACV as 150004?"), std::string::npos);
  EXPECT_NE(run.output.find("already in CHK0324.ACV as 125005?"), std::string::npos);
  const FolderFiles applied = folderFiles(folder.path());
  // April's check cleared and its withdrawal booked; nothing of March.
  EXPECT_EQ(applied.at("checkreg"),
            "500102,07,35.5,\"BOB                 \"\r\n"
            "540524,49,12,\"^ AUTO WITHDRAWAL ^ \"\r\n");
  EXPECT_EQ(applied.at("balance"), "988\r\n");
  EXPECT_EQ(applied.at("CHK0324.ACV"), march);

  const ProgramRun csv = runStatement(folder.path(), {"--report=csv", "download.ofx"});
  EXPECT_NE(csv.output.find("\r\narchived,2024-03-04,-20.00,101,M1,,101,"), std::string::npos)
      << csv.output;
  EXPECT_NE(csv.output.find("\r\narchived,2024-03-30,-45.10,,M3,POWER CO,32924,"),
            std::string::npos)
      << csv.output;
}

// The register's check of 41.70 paid by the bank as 41.07: the note gives both amounts as
// money is written, and nothing is cleared.
TEST(StatementCommand, AMismatchNoteGivesBothAmountsWithTheirCents) {
  const TemporaryFolder folder("statement-mismatch");
  const FolderFiles files = {
      {"checkreg", "000101,05,41.7,\"ALICE               \"\r\n"},
      {"balance", "958.3\r\n"},
      {"bank.ofx", ofxOf("<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20261202<TRNAMT>-41.07<FITID>D1"
                         "<CHECKNUM>101</STMTTRN>\r\n")}};
  writeFiles(folder.path(), files);
  const ProgramRun run = runStatement(folder.path(), {"--apply", "bank.ofx"});
  EXPECT_EQ(run.status, 3) << run.errors;
  EXPECT_NE(run.output.find("check 101 is in the register for 41.70, the bank paid 41.07: "),
            std::string::npos)
      << run.output;
  FolderFiles now = folderFiles(folder.path());
  now.erase("tallymate.lock");
  EXPECT_EQ(now, files);
}

// The bank's debit of December 3 falls on a day the register's withdrawal of 45.10 already
// has: the advice names the day before, which Enter Automatic Withdrawals takes, and the
// withdrawal entered there is matched by the next run.
TEST(StatementCommand, TheAdvisedDateIsOneTheWithdrawalScreenTakes) {
  const TemporaryFolder folder("statement-advice");
  writeFiles(folder.path(),
             {{"checkreg", "120326,49,45.1,\"^ AUTO WITHDRAWAL ^ \"\r\n"},
              {"balance", "1000\r\n"},
              {"bank.ofx", ofxOf("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261203<TRNAMT>-30.00"
                                 "<FITID>G1<NAME>GYM</STMTTRN>\r\n")}});
  const ProgramRun advice = runStatement(folder.path(), {"bank.ofx"});
  EXPECT_EQ(advice.status, 3);
  EXPECT_NE(advice.output.find("enter it with Enter Automatic Withdrawals (date 12/02/26, as the "
                               "bank date already has a withdrawal)"),
            std::string::npos)
      << advice.output;

  DiskFileLayer disk(folder.path());
  SessionParts program(disk);
  ASSERT_TRUE(loadRegisterFiles(program.session));
  program.console.type("120226\n30\n\nY0\n");
  EXPECT_EQ(program.runOne(Screen::EnterWithdrawals), Screen::MainMenu);
  ASSERT_EQ(program.session.Register.entryCount(), 2) << "the screen refused the date";
  ASSERT_EQ(saveRegisterFiles(program.session), CommitResult::Done);

  const ProgramRun apply = runStatement(folder.path(), {"--apply", "bank.ofx"});
  EXPECT_EQ(apply.status, 0) << apply.output;
  EXPECT_NE(apply.output.find("withdrawal of 12/02/26, 1 day from the bank date"),
            std::string::npos)
      << apply.output;
}

// A CSV statement is read by the rules file beside it, or by the one --rules names.
TEST(StatementCommand, ACsvStatementTakesItsRulesFile) {
  const TemporaryFolder folder("statement-csv");
  FolderFiles files = Month;
  files["bank.csv"] = "Date;Amount;Check\r\n02.12.2026;-20,00;101\r\n";
  files["bank.csv.rules"] =
      "# the bank's export\nskip 1\nseparator ;\nfields date, amount, check\n"
      "date-format %d.%m.%Y\ndecimal-mark ,\n";
  files["other.rules"] = "fields date, amount, check\n";
  writeFiles(folder.path(), files);
  const ProgramRun beside = runStatement(folder.path(), {"--report=csv", "bank.csv"});
  EXPECT_EQ(beside.status, 0) << beside.errors;
  EXPECT_NE(beside.output.find("\r\nmatched,2026-12-02,-20.00,101,,,101,"), std::string::npos)
      << beside.output;
  const ProgramRun named = runStatement(folder.path(), {"--rules", "other.rules", "bank.csv"});
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(named.errors.find("bank.csv, line "), std::string::npos) << named.errors;
  EXPECT_EQ(folderFiles(folder.path()), files);
}

// The built program with every system call on its folder failing in turn, once or from then on
// (the fault library preloaded): --apply ends with nothing written (status 1), with the
// statement applied, or, where a save could not put every file in place, saying so (status
// 1); once the next start has finished what a save left, the folder is all old or all applied.
TEST(StatementCommand, EverySystemCallFailingInTurnLeavesTheFolderAllOldOrAllApplied) {
  if (!std::filesystem::exists(TALLYMATE_FAULT_SHIM)) {
    GTEST_SKIP() << "the fault library is not built";
  }
  const TemporaryFolder root("statement-syscalls");
  const std::filesystem::path work = root.path() / "work";
  const std::filesystem::path count = root.path() / "count";
  FolderFiles old = Month;
  old["december.ofx"] = std::string(December);
  const auto applyWithFault = [&](int at, bool fromThenOn = false) {
    std::filesystem::remove_all(work);
    std::filesystem::create_directory(work);
    writeFiles(work, old);
    return runProgramIn(
        work,
        // A sanitizer build would refuse a library preloaded before its own runtime.
        {"/usr/bin/env", "ASAN_OPTIONS=verify_asan_link_order=0",
         "LD_PRELOAD=" + std::string(TALLYMATE_FAULT_SHIM), "TALLYMATE_FAULT_PROGRAM=tallymate",
         "TALLYMATE_FAULT_PATH=" + work.string(), "TALLYMATE_FAULT_AT=" + std::to_string(at),
         "TALLYMATE_FAULT_COUNT=" + count.string(),
         std::string("TALLYMATE_FAULT_FROM=") + (fromThenOn ? "1" : "0"), TALLYMATE_BINARY,
         "statement", "--apply", "december.ofx"});
  };
  const auto withoutLock = [](FolderFiles files) {
    files.erase("tallymate.lock");
    return files;
  };
  ASSERT_EQ(applyWithFault(0).status, 0);
  const FolderFiles applied = withoutLock(folderFiles(work));
  const int calls = std::stoi(readFile(count));
  ASSERT_GT(calls, 10);
  int refused = 0;
  int pendings = 0;
  for (int at = 1; at <= 2 * calls; ++at) {
    const ProgramRun run = applyWithFault((at - 1) % calls + 1, at > calls);
    ASSERT_TRUE(run.status == 0 || run.status == 1) << "call " << at << ": " << run.errors;
    // A save whose marker stays with files still to put in place is not done: the command
    // says so and fails, and the next start finishes it.
    FolderFiles left = withoutLock(folderFiles(work));
    left.erase("tallymate.commit");
    const bool pending = std::filesystem::exists(work / "tallymate.commit") && left != applied;
    DiskFileLayer disk(work);
    ASSERT_TRUE(recoverInterruptedCommit(disk).finished) << "call " << at;
    const FolderFiles now = withoutLock(folderFiles(work));
    if (pending) {
      ++pendings;
      EXPECT_EQ(run.status, 1) << "call " << at;
      EXPECT_EQ(run.errors,
                "tallymate statement: not all written; start tallymate here or run this again "
                "to finish\n")
          << "call " << at;
      EXPECT_EQ(run.output, "") << "call " << at;
      EXPECT_EQ(now, applied) << "call " << at;
    } else if (run.status == 1) {
      ++refused;
      EXPECT_EQ(now, old) << "call " << at << ": " << run.errors;
    } else {
      EXPECT_EQ(now, applied) << "call " << at;
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(pendings, 0);
}

// Starts the built program's statement command with `arguments` in `folder`, its standard
// output on `output` (a file descriptor the test made; `alsoClose`, another end of it, closed in
// the program) and its standard error in `errors`.
pid_t startWithOutputOn(const std::filesystem::path& folder, std::vector<std::string> arguments,
                        int output, const std::filesystem::path& errors, int alsoClose = -1) {
  const std::string binary = TALLYMATE_BINARY;
  arguments.insert(arguments.begin(), {binary, "statement"});
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errorFile < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
        ::dup2(errorFile, STDERR_FILENO) < 0) {
      ::_exit(127);
    }
    if (alsoClose >= 0) {
      ::close(alsoClose);
    }
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  return child;
}

// Its wait status. Bounded: a program that hangs is killed after a minute, and the test fails
// on the signal.
int waitBriefly(pid_t child) {
  int status = 0;
  for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; ++waited) {
    if (waited == 60000) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    ::usleep(1000);
  }
  return status;
}

// Runs the built program's --apply in `folder` with its standard output on `output` and its
// standard error in `errors`; its wait status.
int applyWithOutputOn(const std::filesystem::path& folder, int output,
                      const std::filesystem::path& errors) {
  return waitBriefly(startWithOutputOn(folder, {"--apply", "december.ofx"}, output, errors));
}

// A report that cannot be written after the apply (a full disk, a reader that went away)
// says the apply was made and ends with its own status, never by SIGPIPE.
TEST(StatementCommand, AReportThatCannotBeWrittenAfterTheApplySaysItWasApplied) {
  const TemporaryFolder root("statement-report-lost");
  const std::filesystem::path errors = root.path() / "errors";
  const auto freshFolder = [&](const std::string& name) {
    const std::filesystem::path work = root.path() / name;
    std::filesystem::create_directory(work);
    FolderFiles files = Month;
    files["december.ofx"] = std::string(December);
    writeFiles(work, files);
    return work;
  };
  const std::string said =
      "tallymate statement: the statement is applied (checkreg, balance and statement.seen "
      "are written), but its report cannot be written to standard output\n";

  const std::filesystem::path full = freshFolder("full");
  const int deviceFull = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(deviceFull, 0);
  const int onFull = applyWithOutputOn(full, deviceFull, errors);
  ::close(deviceFull);
  ASSERT_TRUE(WIFEXITED(onFull)) << onFull;
  EXPECT_EQ(WEXITSTATUS(onFull), 4);
  EXPECT_EQ(readFile(errors), said);
  EXPECT_EQ(folderFiles(full).at("balance"), "995.12\r\n");

  const std::filesystem::path piped = freshFolder("piped");
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);
  const int onClosedPipe = applyWithOutputOn(piped, pipeEnds[1], errors);
  ::close(pipeEnds[1]);
  ASSERT_TRUE(WIFEXITED(onClosedPipe)) << "ended by signal " << WTERMSIG(onClosedPipe);
  EXPECT_EQ(WEXITSTATUS(onClosedPipe), 4);
  EXPECT_EQ(readFile(errors), said);
  EXPECT_EQ(folderFiles(piped).at("balance"), "995.12\r\n");
}

// A reader that takes the first lines of a long report and goes away (| head): the report went
// out as it was made, and the command ends with its own status, never by SIGPIPE; its
// warnings come before the line that says so.
TEST(StatementCommand, AReaderThatGoesAwayInTheReportEndsItWithItsStatus) {
  const TemporaryFolder root("statement-reader-gone");
  const std::filesystem::path errors = root.path() / "errors";
  // December, and after it a thousand debits the register does not hold, each a long note.
  std::string statement(December);
  std::string rows;
  for (int row = 0; row < 1000; ++row) {
    rows += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261215<TRNAMT>-1.00<FITID>R" + std::to_string(row) +
            "<NAME>SHOP</STMTTRN>\r\n";
  }
  statement.insert(statement.find("</BANKTRANLIST>"), rows);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {{"bank.ofx"}, 1, "tallymate statement: standard output cannot be written\n"},
      {{"--apply", "bank.ofx"},
       4,
       "tallymate statement: the statement is applied (checkreg, balance and statement.seen "
       "are written), but its report cannot be written to standard output\n"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path work = root.path() / std::to_string(c.status);
    std::filesystem::create_directory(work);
    FolderFiles files = Month;
    files["bank.ofx"] = statement;
    // An archive cut short, of no month of the rows: a warning, and the apply goes on.
    files["CHK0626.ACV"] = "000101,07,20,\"BOB                 \"";
    writeFiles(work, files);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = startWithOutputOn(work, c.arguments, pipeEnds[1], errors, pipeEnds[0]);
    ::close(pipeEnds[1]);
    // The first lines, as `head` reads them; a read that blocks ends when the program does.
    std::string head(4096, '\0');
    std::size_t got = 0;
    for (ssize_t read = 1; read > 0 && got < head.size(); got += static_cast<std::size_t>(read)) {
      read = ::read(pipeEnds[0], head.data() + got, head.size() - got);
      read = read < 0 ? 0 : read;
    }
    ::close(pipeEnds[0]);
    const int status = waitBriefly(child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_TRUE(
        head.starts_with("tallymate statement: bank.ofx (OFX 1.x), account 4711, 1005 rows"))
        << head;
    const std::string said = readFile(errors);
    EXPECT_TRUE(said.starts_with("tallymate statement: warning: CHK0626.ACV cannot be read"))
        << said;
    EXPECT_TRUE(said.ends_with(c.said)) << said;
    EXPECT_EQ(folderFiles(work).count("statement.seen"), c.status == 4 ? 1u : 0u);
  }
}

TEST(StatementCommand, UsageErrorsAndHelp) {
  const TemporaryFolder folder("statement-usage");
  const ProgramRun bogus = runStatement(folder.path(), {"--bogus", "x.ofx"});
  EXPECT_EQ(bogus.status, 2);
  EXPECT_EQ(bogus.errors,
            "tallymate: unrecognized option '--bogus'\n"
            "Try 'tallymate statement --help' for more information.\n");
  EXPECT_EQ(runStatement(folder.path(), {"--window=15", "x.ofx"}).status, 2);
  const ProgramRun help = runStatement(folder.path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: tallymate statement ")) << help.output;
  EXPECT_EQ(folderFiles(folder.path()), FolderFiles{});
}

TEST(StatementCommand, BadInputAndARunningCopyEndWithNothingWritten) {
  const TemporaryFolder folder("statement-refusals");
  FolderFiles files = Month;
  files["december.ofx"] = std::string(December);
  files["cut.ofx"] = std::string(December.substr(0, December.find("<TRNAMT>-45")));
  files["bank.csv"] = "date,amount\n2026-12-02,-20.00\n";
  writeFiles(folder.path(), files);

  const ProgramRun cut = runStatement(folder.path(), {"--apply", "cut.ofx"});
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.errors.find("cut.ofx, line "), std::string::npos) << cut.errors;
  const ProgramRun noRules = runStatement(folder.path(), {"--apply", "bank.csv"});
  EXPECT_EQ(noRules.status, 1);
  EXPECT_NE(noRules.errors.find("bank.csv.rules"), std::string::npos) << noRules.errors;
  const ProgramRun missing = runStatement(folder.path(), {"nothere.ofx"});
  EXPECT_EQ(missing.status, 1);
  const ProgramRun aFolder = runStatement(folder.path(), {"."});
  EXPECT_EQ(aFolder.status, 1);
  EXPECT_EQ(aFolder.errors, "tallymate statement: .: cannot be read: it is a folder\n");

  const FolderClaim running = claimFolder(folder.path());
  ASSERT_EQ(running.outcome, FolderClaim::Outcome::Claimed);
  // The report reads what the running copy saved, and says so.
  const ProgramRun report = runStatement(folder.path(), {"december.ofx"});
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.errors, "tallymate statement: warning: another copy of tallymate (process " +
                               std::to_string(getpid()) +
                               ") is working in this folder: what it has not saved yet is not "
                               "in what this command read\n");
  EXPECT_NE(report.output.find("MATCHED (3)"), std::string::npos) << report.output;
  const ProgramRun refused = runStatement(folder.path(), {"--apply", "december.ofx"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errors, "tallymate: another copy of tallymate (process " +
                                std::to_string(getpid()) + ") is working in this folder\n");
  EXPECT_EQ(refused.output, "");
  FolderFiles now = folderFiles(folder.path());
  now.erase("tallymate.lock");
  EXPECT_EQ(now, files);
}

}  // namespace
}  // namespace tally::test
