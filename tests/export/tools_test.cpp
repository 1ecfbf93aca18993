// tallymate export read by the real hledger and ledger: the journal passes their checks, its
// checking account comes to the folder's balance, and the accounts of each archived month to
// what the program's own archive scan sums for Summary by Account.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "files/field_reader.h"
#include "files/register_line.h"
#include "summary/archive_scan.h"
#include "support/case_name.h"
#include "support/export_folders.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

namespace fs = std::filesystem;

using Cents = long long;
using CodeTotals = std::map<int, Cents>;
using AccountTotals = std::map<std::string, Cents>;

constexpr std::string_view Checking = "Assets:Checking";

struct ToolCase {
  std::string name;
  std::function<FolderFiles()> folder;
  // The archives named for a month, each compared with its summary.
  std::vector<std::string> months;
  // Account names below Expenses and Income where they are not account.dat's name as it stands.
  std::map<int, std::string> leaves;
};

void PrintTo(const ToolCase& toolCase, std::ostream* out) {
  *out << toolCase.name;
}

// "$-1695.24", "$12.00", "0".
Cents centsOf(std::string text) {
  std::erase(text, '$');
  return std::llround(std::stod(text) * 100);
}

AccountTotals parseLines(const std::string& text, char separator, bool quoted) {
  AccountTotals totals;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (quoted) {
      std::erase(line, '"');
    }
    const std::size_t at = line.rfind(separator);
    if (at == std::string::npos || line == "account,balance") {
      continue;
    }
    totals[line.substr(0, at)] += centsOf(line.substr(at + 1));
  }
  return totals;
}

AccountTotals hledgerTotals(const fs::path& journal, const std::string& query) {
  std::vector<std::string> command = {"hledger", "-f",  journal.string(), "bal", "-N",
                                      "-O",      "csv", "--flat"};
  if (!query.empty()) {
    command.push_back(query);
  }
  const ProgramRun run = runProgramIn(journal.parent_path(), command);
  EXPECT_EQ(run.status, 0) << run.errors;
  return parseLines(run.output, ',', true);
}

AccountTotals ledgerTotals(const fs::path& journal, const std::string& query) {
  std::vector<std::string> command = {
      "ledger", "-f",         journal.string(),   "bal",
      "--flat", "--no-total", "--balance-format", "%(account)\t%(display_total)\n"};
  if (!query.empty()) {
    command.push_back(query);
  }
  const ProgramRun run = runProgramIn(journal.parent_path(), command);
  EXPECT_EQ(run.status, 0) << run.errors;
  return parseLines(run.output, '\t', false);
}

// The balance file as the program reads it, to the cent by the program's rounding.
Cents balanceCents(const FolderFiles& files) {
  const auto found = files.find("balance");
  if (found == files.end()) {
    return 0;
  }
  FieldReader reader(found->second);
  return static_cast<Cents>(std::floor(reader.readNumber().value_or(0) * 100.0 + 0.5));
}

std::vector<RegisterEntry> recordsOf(const std::string& contents) {
  std::vector<RegisterEntry> records;
  FieldReader reader(contents);
  RegisterEntry record;
  while (reader.hasMore() && readRegisterRecord(reader, record)) {
    records.push_back(record);
  }
  return records;
}

// What Summary by Account totals for each code of one archive, in cents.
CodeTotals summaryTotals(const std::string& archive) {
  SummaryState state;
  clearScanTables(state);
  EXPECT_TRUE(scanArchive(state, 1, archive));
  CodeTotals totals;
  for (int code = 0; code <= SummaryAccountSlots; ++code) {
    const Cents cents = std::llround(state.accountTotals[static_cast<std::size_t>(code)] * 100.0);
    if (cents != 0) {
      totals[code] = cents;
    }
  }
  return totals;
}

class ExportThroughTools : public ::testing::TestWithParam<ToolCase> {
 protected:
  // The name below Expenses or Income that the journal gives a code.
  std::string leafOf(int code) const {
    if (const auto found = GetParam().leaves.find(code); found != GetParam().leaves.end()) {
      return found->second;
    }
    if (code >= 1 && code <= static_cast<int>(names_.size())) {
      return names_[static_cast<std::size_t>(code - 1)];
    }
    return "Code " + std::to_string(code);
  }

  void readAccountNames(const FolderFiles& files) {
    const auto found = files.find("account.dat");
    if (found == files.end()) {
      return;
    }
    FieldReader reader(found->second);
    while (auto name = reader.readText()) {
      names_.push_back(*name);
    }
  }

  // The tool's accounts of one month as Summary by Account sees them: per code, the amounts
  // as the archive holds them, so an expense counts as it stands and a deposit turned round.
  CodeTotals perCode(const AccountTotals& accounts, const std::string& archive) const {
    std::map<std::string, int> codeOfLeaf;
    for (const RegisterEntry& record : recordsOf(archive)) {
      const int code = static_cast<int>(std::nearbyint(record.accountCode));
      codeOfLeaf[leafOf(code)] = code;
    }
    CodeTotals totals;
    for (const auto& [account, cents] : accounts) {
      if (account == Checking) {
        continue;
      }
      const bool income = account.starts_with("Income:");
      EXPECT_TRUE(income || account.starts_with("Expenses:")) << account;
      const std::string leaf = account.substr(account.find(':') + 1);
      const auto code = codeOfLeaf.find(leaf);
      if (code == codeOfLeaf.end()) {
        ADD_FAILURE() << "no code has the account " << account;
        continue;
      }
      if (code->second >= 0 && code->second <= SummaryAccountSlots) {
        totals[code->second] += income ? -cents : cents;
      }
    }
    std::erase_if(totals, [](const auto& total) { return total.second == 0; });
    return totals;
  }

  std::vector<std::string> names_;
};

TEST_P(ExportThroughTools, BalancesAndMonthsAgree) {
  const FolderFiles files = GetParam().folder();
  readAccountNames(files);
  const TemporaryFolder folder("export-folder");
  writeFiles(folder.path(), files);
  const FolderFiles before = folderFiles(folder.path());

  const ProgramRun exported = runProgramIn(folder.path(), {TALLYMATE_BINARY, "export"});
  ASSERT_EQ(exported.status, 0) << exported.errors;
  EXPECT_EQ(folderFiles(folder.path()), before) << "the export writes nothing into the folder";

  const TemporaryFolder tools("export-tools");
  const fs::path journal = tools.path() / "register.journal";
  writeFiles(tools.path(), {{"register.journal", exported.output}});

  const ProgramRun hledgerCheck = runProgramIn(
      tools.path(),
      {"hledger", "-f", journal.string(), "check", "--strict", "ordereddates", "payees"});
  EXPECT_EQ(hledgerCheck.status, 0) << hledgerCheck.errors << exported.output;
  const ProgramRun ledgerCheck = runProgramIn(
      tools.path(), {"ledger", "--pedantic", "--check-payees", "-f", journal.string(), "bal"});
  EXPECT_EQ(ledgerCheck.status, 0) << ledgerCheck.errors;
  EXPECT_EQ(ledgerCheck.errors, "");

  const Cents balance = balanceCents(files);
  EXPECT_EQ(hledgerTotals(journal, "")[std::string(Checking)], balance);
  EXPECT_EQ(ledgerTotals(journal, "")[std::string(Checking)], balance);

  for (const std::string& month : GetParam().months) {
    SCOPED_TRACE(month);
    const std::string& archive = files.at(month);
    const CodeTotals summary = summaryTotals(archive);
    EXPECT_FALSE(summary.empty());
    EXPECT_EQ(perCode(hledgerTotals(journal, "tag:source=^" + month + "$"), archive), summary);
    EXPECT_EQ(perCode(ledgerTotals(journal, "%source=" + month), archive), summary);
  }
}

// The rows of a one-line-a-row CSV report, the header row left out: each field without the
// quotes hledger puts round it (a quoted field may hold commas) and without the blanks
// bean-query pads it with.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string> row(1);
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
      const char ch = line[at];
      if (ch == '"' && quoted && at + 1 < line.size() && line[at + 1] == '"') {
        row.back() += '"';
        ++at;
      } else if (ch == '"') {
        quoted = !quoted;
      } else if (ch == ',' && !quoted) {
        row.emplace_back();
      } else {
        row.back() += ch;
      }
    }
    for (std::string& field : row) {
      const std::size_t first = field.find_first_not_of(' ');
      field = first == std::string::npos
                  ? ""
                  : field.substr(first, field.find_last_not_of(' ') - first + 1);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> sortedTotals(const AccountTotals& totals) {
  std::vector<std::string> out;
  for (const auto& [account, cents] : totals) {
    if (account != Checking && cents != 0) {
      out.push_back(std::to_string(cents));
    }
  }
  std::ranges::sort(out);
  return out;
}

// The same folder as beancount: bean-check accepts it, the checking account comes to the
// balance, every document keeps its date, status and number, and each month has the same
// accounts with the same totals as in the journal, under beancount's names.
TEST_P(ExportThroughTools, BeancountHoldsWhatTheJournalHolds) {
  const FolderFiles files = GetParam().folder();
  const TemporaryFolder folder("export-beancount-folder");
  writeFiles(folder.path(), files);
  const TemporaryFolder tools("export-beancount-tools");
  const fs::path journal = tools.path() / "register.journal";
  const fs::path beancount = tools.path() / "register.beancount";
  for (const fs::path& output : {journal, beancount}) {
    const std::string format = output == journal ? "journal" : "beancount";
    const ProgramRun exported = runProgramIn(
        folder.path(), {TALLYMATE_BINARY, "export", "--format", format, "-o", output.string()});
    ASSERT_EQ(exported.status, 0) << exported.errors;
  }

  const ProgramRun check = runProgramIn(tools.path(), {"bean-check", beancount.string()});
  EXPECT_EQ(check.status, 0) << check.errors << check.output << readFile(beancount);
  EXPECT_EQ(check.output + check.errors, "");

  const auto query = [&](const std::string& sql) {
    const ProgramRun run =
        runProgramIn(tools.path(), {"bean-query", "-f", "csv", beancount.string(), sql});
    EXPECT_EQ(run.status, 0) << run.errors;
    return csvRows(run.output);
  };
  const auto checkingTotal = query("SELECT sum(number) WHERE account = 'Assets:Checking'");
  ASSERT_EQ(checkingTotal.size(), 1u);
  EXPECT_EQ(centsOf(checkingTotal[0][0]), balanceCents(files));

  // Date, status, number and amount of every document, as each tool reads them back.
  std::vector<std::string> beancountDocuments;
  for (const auto& row : query("SELECT date, flag, entry_meta('number'), number WHERE account = "
                               "'Assets:Checking'")) {
    ASSERT_EQ(row.size(), 4u);
    beancountDocuments.push_back(row[0] + " " + row[1] + " " + row[2] + " " +
                                 std::to_string(centsOf(row[3])));
  }
  std::vector<std::string> journalDocuments;
  for (const std::string status : {"*", "!"}) {
    const ProgramRun registered =
        runProgramIn(tools.path(), {"hledger", "-f", journal.string(), "reg", "-O", "csv",
                                    "Assets:Checking", "status:" + status});
    for (const auto& row : csvRows(registered.output)) {
      ASSERT_EQ(row.size(), 7u) << registered.output;
      journalDocuments.push_back(row[1] + " " + status + " " + row[2] + " " +
                                 std::to_string(centsOf(row[5])));
    }
  }
  std::ranges::sort(beancountDocuments);
  std::ranges::sort(journalDocuments);
  EXPECT_EQ(beancountDocuments, journalDocuments);

  const auto openedAccounts = query("SELECT DISTINCT account");
  const ProgramRun journalAccounts =
      runProgramIn(tools.path(), {"hledger", "-f", journal.string(), "accounts", "--used"});
  EXPECT_EQ(openedAccounts.size(),
            static_cast<std::size_t>(std::ranges::count(journalAccounts.output, '\n')));

  for (const std::string& month : GetParam().months) {
    SCOPED_TRACE(month);
    AccountTotals beancountTotals;
    for (const auto& row : query("SELECT account, sum(number) WHERE entry_meta('source') = '" +
                                 month + "' GROUP BY account")) {
      ASSERT_EQ(row.size(), 2u);
      beancountTotals[row[0]] = centsOf(row[1]);
    }
    EXPECT_EQ(sortedTotals(beancountTotals),
              sortedTotals(hledgerTotals(journal, "tag:source=^" + month + "$")));
  }
}

// An account.dat name far longer than the lines ledger reads (4096 bytes).
FolderFiles longNameFolder() {
  return {{"account.dat", std::string(5000, 'L') + "\r\n"},
          {"checkreg", "001001,01,10,\"A\"\r\n"},
          {"balance", "-10\r\n"}};
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ExportThroughTools,
    ::testing::Values(ToolCase{"examples", exampleFolder, {"CHK1126.ACV"}, {}},
                      ToolCase{"four months typed into the program, February missing",
                               generatedFolder,
                               {"CHK0127.ACV", "CHK0327.ACV", "CHK0427.ACV"},
                               {}},
                      ToolCase{"every kind with odd payees and account names",
                               oddFolder,
                               {"CHK1026.ACV", "CHK1226.ACV"},
                               {{2, "Rent- Home"},
                                {3, "Caf\u00e9"},
                                {4, "Spaced Out"},
                                {5, "Code 5"},
                                {6, "Semi,colon"},
                                {7, "Shared (code 7)"},
                                {8, "Shared (code 8)"}}},
                      ToolCase{"a register without archives or names",
                               [] {
                                 return FolderFiles{
                                     {"checkreg",
                                      "001001,01,10,\"A\"\r\n150002,50,99.5,\"<< DEPOSIT >>\"\r\n"},
                                     {"balance", "-12.3\r\n"}};
                               },
                               {},
                               {}},
                      ToolCase{"archives without a register or balance",
                               [] {
                                 return FolderFiles{{"CHK0199.ACV", "000001,01,10,\"A\"\r\n"},
                                                    {"CHK0100.ACV", "000002,02,20,\"B\"\r\n"}};
                               },
                               {"CHK0199.ACV", "CHK0100.ACV"},
                               {}},
                      ToolCase{"an account name longer than a journal line",
                               longNameFolder,
                               {},
                               {{1, std::string(200, 'L')}}},
                      ToolCase{"an empty register",
                               [] {
                                 return FolderFiles{
                                     {"checkreg", "000000,00,0,\"                    \"\r\n"},
                                     {"balance", "250\r\n"}};
                               },
                               {},
                               {}}),
    CaseName{});

// A month applied by tallymate statement --apply --book-all, then exported: every document
// the statement cleared or booked carries the bank's text as its payee (the narration in
// beancount) and the register's payee beside it, and the tools accept all three files. The
// register itself never gets the bank's text.
TEST(ExportAfterAStatement, TheBanksTextIsThePayeeAndTheRegistersIsKept) {
  const TemporaryFolder folder("export-after-statement");
  writeFiles(folder.path(),
             {{"checkreg", "000101,05,20,\"ALICE               \"\r\n"},
              {"balance", "1000\r\n"},
              {"bank.ofx",
               "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n"
               "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD\r\n"
               "<BANKACCTFROM><BANKID>1<ACCTID>4711<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
               "<BANKTRANLIST>\r\n"
               "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20261202<TRNAMT>-20.00<FITID>B1<CHECKNUM>101"
               "<NAME>CHECK 101 PAID</STMTTRN>\r\n"
               "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261204<TRNAMT>-45.10<FITID>B2"
               "<NAME>POWER CO; ELECTRIC|BILL</STMTTRN>\r\n"
               "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261207<TRNAMT>-12.00<FITID>B3"
               "<NAME>CAF\xc9 \"NOIR\"<MEMO>CARD 1234</STMTTRN>\r\n"
               "<STMTTRN><TRNTYPE>SRVCHG<DTPOSTED>20261231<TRNAMT>-5.00<FITID>B4"
               "<NAME>MONTHLY FEE</STMTTRN>\r\n"
               "<STMTTRN><TRNTYPE>INT<DTPOSTED>20261231<TRNAMT>0.12<FITID>B5"
               "<NAME>DIVIDEND</STMTTRN>\r\n"
               "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n"}});
  const ProgramRun applied = runProgramIn(
      folder.path(), {TALLYMATE_BINARY, "statement", "--apply", "--book-all", "bank.ofx"});
  ASSERT_EQ(applied.status, 0) << applied.errors << applied.output;
  const std::string checkreg = readFile(folder.path() / "checkreg");
  EXPECT_EQ(checkreg.find("POWER"), std::string::npos) << checkreg;
  EXPECT_NE(checkreg.find("^ AUTO WITHDRAWAL ^"), std::string::npos) << checkreg;

  const TemporaryFolder tools("export-after-statement-tools");
  const fs::path journal = tools.path() / "register.journal";
  const fs::path beancount = tools.path() / "register.beancount";
  const fs::path csv = tools.path() / "register.csv";
  for (const auto& [output, format] :
       {std::pair{journal, "journal"}, std::pair{beancount, "beancount"}, std::pair{csv, "csv"}}) {
    const ProgramRun exported = runProgramIn(
        folder.path(), {TALLYMATE_BINARY, "export", "--format", format, "-o", output.string()});
    ASSERT_EQ(exported.status, 0) << exported.errors;
  }
  const std::string journalText = readFile(journal);
  EXPECT_NE(journalText.find(" * (120426) POWER CO, ELECTRIC/BILL\n"
                             "    ; source: checkreg\n"
                             "    ; line: "),
            std::string::npos)
      << journalText;
  EXPECT_NE(journalText.find("    ; register_payee: ^ AUTO WITHDRAWAL ^\n"), std::string::npos);
  EXPECT_NE(journalText.find(" * (101) CHECK 101 PAID\n"), std::string::npos);

  const ProgramRun hledgerCheck = runProgramIn(
      tools.path(),
      {"hledger", "-f", journal.string(), "check", "--strict", "ordereddates", "payees"});
  EXPECT_EQ(hledgerCheck.status, 0) << hledgerCheck.errors << journalText;
  const ProgramRun hledgerPayees =
      runProgramIn(tools.path(), {"hledger", "-f", journal.string(), "payees"});
  for (const std::string payee : {"CHECK 101 PAID", "POWER CO, ELECTRIC/BILL",
                                  "CAF\u00c9 \"NOIR\" / CARD 1234", "MONTHLY FEE", "DIVIDEND"}) {
    EXPECT_NE(hledgerPayees.output.find(payee + "\n"), std::string::npos) << payee << "\n"
                                                                          << hledgerPayees.output;
  }
  const ProgramRun hledgerTag = runProgramIn(
      tools.path(), {"hledger", "-f", journal.string(), "reg", "tag:register_payee=AUTOMATIC"});
  EXPECT_NE(hledgerTag.output.find("DIVIDEND"), std::string::npos) << hledgerTag.output;
  const ProgramRun ledgerCheck = runProgramIn(
      tools.path(), {"ledger", "--pedantic", "--check-payees", "-f", journal.string(), "payees"});
  EXPECT_EQ(ledgerCheck.status, 0) << ledgerCheck.errors;
  EXPECT_EQ(ledgerCheck.errors, "");
  EXPECT_NE(ledgerCheck.output.find("POWER CO, ELECTRIC/BILL\n"), std::string::npos)
      << ledgerCheck.output;

  const ProgramRun beanCheck = runProgramIn(tools.path(), {"bean-check", beancount.string()});
  EXPECT_EQ(beanCheck.status, 0) << beanCheck.errors << readFile(beancount);
  EXPECT_EQ(beanCheck.output + beanCheck.errors, "");
  const ProgramRun narrations = runProgramIn(
      tools.path(), {"bean-query", "-f", "csv", beancount.string(),
                     "SELECT DISTINCT payee, narration WHERE account = 'Assets:Checking'"});
  EXPECT_EQ(narrations.status, 0) << narrations.errors;
  std::string narrationLines = narrations.output;
  std::erase(narrationLines, '\r');
  const auto payeesAndNarrations = csvRows(narrationLines);
  for (const std::vector<std::string>& expected :
       {std::vector<std::string>{"ALICE", "CHECK 101 PAID"},
        {"^ AUTO WITHDRAWAL ^", "POWER CO; ELECTRIC|BILL"},
        {"~~ AUTOMATIC ~~", "DIVIDEND"}}) {
    EXPECT_NE(std::ranges::find(payeesAndNarrations, expected), payeesAndNarrations.end())
        << expected[1] << "\n"
        << narrations.output;
  }

  const std::string csvText = readFile(csv);
  EXPECT_NE(csvText.find(",POWER CO; ELECTRIC|BILL,-45.10,checkreg,2,^ AUTO WITHDRAWAL ^\r\n"),
            std::string::npos)
      << csvText;
}

}  // namespace
}  // namespace tally::test
