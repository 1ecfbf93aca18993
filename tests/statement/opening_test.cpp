// The built program opening what the user names: a FIFO, a device or a folder as statement or
// rules file is refused at once, a file of no format names the rules file it lacks, a damaged
// OFX download is said to be one, and a rules file of `if` blocks books an OFX statement's
// fees and interest and gives a CSV listed newest first its newest balance.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

// Long enough for a loaded machine; a wait on a FIFO would never end by itself.
constexpr int TimeLimitSeconds = 20;

ProgramRun runStatement(const std::filesystem::path& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {TALLYMATE_BINARY, "statement"});
  return runProgramIn(folder, arguments, TimeLimitSeconds);
}

const FolderFiles Register = {{"checkreg", "000101,07,20,\"BOB                 \"\r\n"},
                              {"balance", "980\r\n"}};

// Check 101, and a fee and interest the bank types as a plain debit and credit.
const std::string December =
    "OFXHEADER:100\nDATA:OFXSGML\n\n"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>\n"
    "<BANKACCTFROM><ACCTID>4711<ACCTTYPE>CHECKING</BANKACCTFROM>\n<BANKTRANLIST>\n"
    "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20261202<TRNAMT>-20.00<FITID>D1<CHECKNUM>101"
    "<NAME>CHECK 101</STMTTRN>\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261230<TRNAMT>-5.00<FITID>D2"
    "<NAME>MONTHLY SERVICE FEE</STMTTRN>\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20261231<TRNAMT>0.12<FITID>D3"
    "<NAME>DIVIDEND EARNED</STMTTRN>\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>975.12<DTASOF>20261231</LEDGERBAL>\n"
    "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";

const std::string FeeRules =
    "if SERVICE FEE\n  kind fee\nif DIVIDEND\n  kind interest\n  account2 income:interest\n";

struct OpeningCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string error;
};

// Each run ends at once with status 1, its one line on the standard error and no report.
void expectRefusals(const std::filesystem::path& folder, const std::vector<OpeningCase>& cases) {
  for (const OpeningCase& c : cases) {
    const ProgramRun run = runStatement(folder, c.arguments);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.errors, "tallymate statement: " + c.error + "\n") << c.name;
    EXPECT_EQ(run.output, "") << c.name;
  }
}

TEST(StatementOpening, NoRegularFileIsWaitedOnOrRead) {
  const TemporaryFolder folder("statement-fifo");
  FolderFiles files = Register;
  files["bank.ofx"] = December;
  files["bank.csv"] = "2026-12-02,x,-20.00\n";
  writeFiles(folder.path(), files);
  // FIFOs that no program writes to: opening one to read would wait for ever.
  for (const char* fifo : {"fifo.ofx", "bank.csv.rules", "fifo.rules"}) {
    ASSERT_EQ(::mkfifo((folder.path() / fifo).c_str(), 0600), 0) << fifo;
  }
  std::filesystem::create_directory(folder.path() / "folder.rules");
  // A hole of a file past the size that is read: refused by its size, before any reading.
  { std::ofstream(folder.path() / "huge.ofx").put('\n'); }
  std::filesystem::resize_file(folder.path() / "huge.ofx", 17 * 1024 * 1024);
  const std::string fifo = "it is a FIFO (a named pipe), not a regular file";
  expectRefusals(
      folder.path(),
      {{"statement", {"fifo.ofx"}, "fifo.ofx: cannot be read: " + fifo},
       {"statement_applied", {"--apply", "fifo.ofx"}, "fifo.ofx: cannot be read: " + fifo},
       {"device", {"/dev/null"}, "/dev/null: cannot be read: it is a device, not a regular file"},
       {"csv_rules_beside_it",
        {"bank.csv"},
        "bank.csv: its rules file bank.csv.rules cannot be read: " + fifo},
       {"rules_of_an_ofx",
        {"--rules", "fifo.rules", "bank.ofx"},
        "bank.ofx: its rules file fifo.rules cannot be read: " + fifo},
       {"larger_than_is_read", {"huge.ofx"}, "huge.ofx: cannot be read: larger than 16 MB"},
       {"rules_that_are_a_folder",
        {"--rules", "folder.rules", "bank.ofx"},
        "bank.ofx: its rules file folder.rules cannot be read: it is a folder"}});
  FolderFiles after = folderFiles(folder.path());
  for (const char* other :
       {"fifo.ofx", "bank.csv.rules", "fifo.rules", "folder.rules", "huge.ofx"}) {
    after.erase(other);
  }
  EXPECT_EQ(after, files) << "nothing is written";
}

TEST(StatementOpening, AFileOfNoFormatNamesTheRulesFileItLacks) {
  const TemporaryFolder folder("statement-no-format");
  FolderFiles files = Register;
  files["bank.csv"] = "2026-12-02,x,-20.00\n";
  // A download cut off in its header, and one with bytes before it.
  files["cut.ofx"] = "OFXHEADER:100\nDATA:OFXSGML\nVERS";
  files["broken.ofx"] = "\x1f\x8b" + December;
  writeFiles(folder.path(), files);
  const std::string none = "not an OFX, QIF, CAMT.053 or MT940 statement, and no rules file ";
  expectRefusals(
      folder.path(),
      {{"beside_it",
        {"bank.csv"},
        "bank.csv: " + none + "bank.csv.rules to read it as CSV (--rules names one)"},
       {"named",
        {"--rules", "none.rules", "bank.csv"},
        "bank.csv: " + none + "none.rules to read it as CSV"},
       {"damaged_ofx",
        {"cut.ofx"},
        "cut.ofx: a damaged OFX file: an OFX header, but no <OFX> element after it"},
       {"ofx_rules_missing",
        {"--rules", "none.rules", "broken.ofx"},
        "broken.ofx: its rules file none.rules cannot be read: No such file or directory"}});
  const ProgramRun broken = runStatement(folder.path(), {"--report", "csv", "broken.ofx"});
  EXPECT_EQ(broken.status, 3) << broken.errors;
  EXPECT_NE(broken.output.find("matched,2026-12-02,-20.00,101"), std::string::npos);
  EXPECT_EQ(folderFiles(folder.path()), files);
}

TEST(StatementOpening, IfBlocksBookAnOfxStatementsFeeAndInterest) {
  const TemporaryFolder folder("statement-ofx-rules");
  FolderFiles files = Register;
  files["bank.ofx"] = December;
  files["fees.rules"] = FeeRules;
  writeFiles(folder.path(), files);
  const ProgramRun plain = runStatement(folder.path(), {"--report", "csv", "bank.ofx"});
  EXPECT_EQ(plain.status, 3);
  EXPECT_NE(plain.output.find("enter,2026-12-30,-5.00"), std::string::npos) << plain.output;

  const ProgramRun ruled = runStatement(
      folder.path(), {"--apply", "--report", "csv", "--rules", "fees.rules", "bank.ofx"});
  EXPECT_EQ(ruled.status, 0) << ruled.errors;
  EXPECT_EQ(ruled.output,
            "status,date,amount,check,ref,text,document,note\r\n"
            "matched,2026-12-02,-20.00,101,D1,CHECK 101,101,check 101\r\n"
            "booked,2026-12-30,-5.00,,D2,MONTHLY SERVICE FEE,125002,service charge\r\n"
            "booked,2026-12-31,0.12,,D3,DIVIDEND EARNED,150003,automatic deposit (interest)\r\n");
  EXPECT_NE(ruled.errors.find("warning: fees.rules, line 5: hledger's \"account2\" changes "
                              "nothing here and is ignored\n"),
            std::string::npos)
      << ruled.errors;
  const std::string checkreg = readFile(folder.path() / "checkreg");
  EXPECT_NE(checkreg.find("625002,48,5,\"{{ SERVICE }}"), std::string::npos) << checkreg;
  EXPECT_NE(checkreg.find("650003,50,.12,\"~~ AUTOMATIC ~~"), std::string::npos) << checkreg;
}

TEST(StatementOpening, ACsvListedNewestFirstClosesOnItsNewestBalance) {
  const TemporaryFolder folder("statement-newest-first");
  FolderFiles files = Register;
  files["bank.csv"] =
      "Date,Description,Amount,Balance\n"
      "12/31/2026,DIVIDEND EARNED,0.12,975.12\n"
      "12/30/2026,MONTHLY SERVICE FEE,-5.00,975.00\n"
      "12/28/2026,PENDING Coffee,-3.00,\n"
      "12/02/2026,CHECK 101,-20.00,980.00\n";
  files["bank.csv.rules"] =
      "skip 1\nfields date, description, amount, balance\n"
      "date-format %m/%d/%Y\n" +
      FeeRules + "if ^PENDING\n  skip\n";
  writeFiles(folder.path(), files);
  const ProgramRun run = runStatement(folder.path(), {"bank.csv"});
  EXPECT_EQ(run.status, 3) << run.errors;
  EXPECT_NE(run.output.find("The statement's closing balance (2026-12-31) is 975.12."),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Coffee"), std::string::npos) << "a pending row is left out";
}

}  // namespace
}  // namespace tally::test
