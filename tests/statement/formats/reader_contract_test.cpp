// What every reader owes the command, whatever the format: a file cut short, a row without a
// date or with an amount that is none is refused naming the file, two accounts are two, and
// balances that do not add up are read with a warning. Each fault is made in a small good
// statement of each format and read through the one reading entry.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "statement/formats/read_error.h"
#include "statement/formats/reader.h"

namespace {

using tally::statement::Format;
using tally::statement::ReadError;
using tally::statement::readStatement;
using tally::statement::RulesFile;
using tally::statement::StatementFile;

// A good statement of two rows in one format, and the same statement with each fault; a
// fault the format cannot hold (a CSV names no account) is nothing.
struct FormatFixture {
  // The format the reader must find, and also what decides whether the CSV rules are passed along.
  Format format;
  // Rows of 20.00 and 5.00 out. Where the format states both balances they are 100.00 and 75.00,
  // so a good statement gives no warning.
  std::string good;
  // This fault and the next two must be set for every format; the test of damaged files fails on
  // an empty one and does not skip it.
  std::optional<std::string> cutShort;
  std::optional<std::string> noDate;
  std::optional<std::string> badAmount;
  // Empty is allowed here and in the next field, and the tests then pass over the format.
  std::optional<std::string> twoAccounts;
  // Must keep both rows and close at 70.00, the figure the test looks for in the warning.
  std::optional<std::string> unbalanced;
};

// The ledger gives a closing balance and no opening one, so there is nothing to check the rows
// against. The rows must bring their own line ends.
std::string ofxStatement(const std::string& account, const std::string& rows) {
  return "<STMTTRNRS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>" + account +
         "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>\n" + rows +
         "</BANKTRANLIST><LEDGERBAL><BALAMT>75.00<DTASOF>20260131</LEDGERBAL></STMTRS>"
         "</STMTTRNRS>\n";
}

// Without the closing tags the text ends as a file broken off in transfer would.
std::string ofx(const std::string& statements, bool whole = true) {
  return "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1>\n" + statements +
         (whole ? "</BANKMSGSRSV1></OFX>\n" : "");
}

// The date is the whole DTPOSTED element, so an empty text leaves the element out. The bank id is
// made from the amount: rows of the same amount in one statement would share an id.
std::string ofxRow(const std::string& date, const std::string& amount) {
  return "<STMTTRN><TRNTYPE>DEBIT" + date + "<TRNAMT>" + amount + "<FITID>A" + amount +
         "<NAME>SHOP</STMTTRN>\n";
}

// Built when the program starts, in the order written here, so ofxRow has to stand above it and
// the other shared rows follow the same pattern.
const std::string OfxRows =
    ofxRow("<DTPOSTED>20260105", "-20.00") + ofxRow("<DTPOSTED>20260106", "-5.00");

// The opening balance is fixed at 100.00, so closing has to be 100.00 less the entries: 75.00 for
// the two usual ones and 80.00 when only the 20.00 is there.
std::string camtStatement(const std::string& iban, const std::string& entries,
                          const std::string& closing = "75.00") {
  return "<Stmt><Id>S" + iban + "</Id><Acct><Id><IBAN>" + iban + "</IBAN></Id></Acct>\n" +
         "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">100.00</Amt>"
         "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-01-01</Dt></Dt></Bal>\n"
         "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">" +
         closing + "</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-01-31</Dt></Dt></Bal>\n" +
         entries + "</Stmt>\n";
}

// The amount carries no sign; DBIT makes it money out. The date is the whole BookgDt element or
// nothing.
std::string camtEntry(const std::string& date, const std::string& amount) {
  return "<Ntry><Amt Ccy=\"EUR\">" + amount + "</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>" +
         date + "<AcctSvcrRef>R" + amount + "</AcctSvcrRef></Ntry>\n";
}

const std::string CamtEntries = camtEntry("<BookgDt><Dt>2026-01-05</Dt></BookgDt>", "20.00") +
                                camtEntry("<BookgDt><Dt>2026-01-06</Dt></BookgDt>", "5.00");

// As with ofx(), whole set to false leaves out the last closing tags, while the statements inside
// remain complete.
std::string camt(const std::string& statements, bool whole = true) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>\n"
         "<GrpHdr><MsgId>M1</MsgId></GrpHdr>\n" +
         statements + (whole ? "</BkToCstmrStmt></Document>\n" : "");
}

// Amounts take a decimal comma here, in the closing balance as well as in the lines. Each text in
// lines must end its last line, or :62F: would run on from it.
std::string mt940Statement(const std::string& account, const std::string& lines,
                           const std::string& closing = "75,00") {
  return ":20:REF\n:25:" + account + "\n:28C:1\n:60F:C260101EUR100,00\n" + lines +
         ":62F:C260131EUR" + closing + "\n-\n";
}

const std::string Mt940Lines =
    ":61:2601050105D20,00NTRFNONREF//B1\n:86:SHOP\n:61:2601060106D5,00NTRFNONREF//B2\n:86:SHOP\n";

// The date brings its own line end, so an empty one leaves no D line and not a blank one.
std::string qifRecord(const std::string& date, const std::string& amount) {
  return date + "T" + amount + "\nPSHOP\n^\n";
}

const std::string QifRecords =
    qifRecord("D01/05/2026\n", "-20.00") + qifRecord("D01/06/2026\n", "-5.00");

// Names the three columns in the order the CSV fixtures write them. It has to outlive each
// reading, since readAs passes its address.
const RulesFile CsvRules{"bank.csv.rules",
                         "fields date, description, amount\ndate-format %Y-%m-%d\n"};

// Each damaged text should hold one fault. A statement without a date therefore closes at 80.00,
// which suits its single row of 20.00. The bad amounts have a letter O in place of a zero. The
// first 200 characters of the OFX statement end inside its first row, and the CSV is cut within an
// open quote. Keep the OFX fixture first, because a later test takes it by its index.
std::vector<FormatFixture> fixtures() {
  return {
      {Format::Ofx1, ofx(ofxStatement("111", OfxRows)),
       ofx(ofxStatement("111", OfxRows).substr(0, 200), false),
       ofx(ofxStatement("111", ofxRow("", "-20.00"))),
       ofx(ofxStatement("111", ofxRow("<DTPOSTED>20260105", "-2O.00"))),
       ofx(ofxStatement("111", OfxRows) + ofxStatement("222", OfxRows)), std::nullopt},
      {Format::Camt053, camt(camtStatement("NL01", CamtEntries)),
       camt(camtStatement("NL01", CamtEntries), false),
       camt(camtStatement("NL01", camtEntry("", "20.00"), "80.00")),
       camt(camtStatement("NL01", camtEntry("<BookgDt><Dt>2026-01-05</Dt></BookgDt>", "2O.00"))),
       camt(camtStatement("NL01", CamtEntries) + camtStatement("NL02", CamtEntries)),
       camt(camtStatement("NL01", CamtEntries, "70.00"))},
      {Format::Mt940, mt940Statement("NL01", Mt940Lines),
       ":20:REF\n:25:NL01\n:28C:1\n:60F:C260101EUR100,00\n:61:2601050105D20,00NTRF",
       mt940Statement("NL01", ":61:D20,00NTRFNONREF//B1\n", "80,00"),
       mt940Statement("NL01", ":61:2601050105D2O,00NTRFNONREF//B1\n"),
       mt940Statement("NL01", Mt940Lines) + mt940Statement("NL02", Mt940Lines),
       mt940Statement("NL01", Mt940Lines, "70,00")},
      {Format::Qif, "!Type:Bank\n" + QifRecords, "!Type:Bank\nD01/05/2026\nT-2",
       "!Type:Bank\n" + qifRecord("", "-20.00"),
       "!Type:Bank\n" + qifRecord("D01/05/2026\n", "-2O.00"),
       "!Account\nNONE\nTBank\n^\n!Type:Bank\n" + QifRecords +
           "!Account\nNTWO\nTBank\n^\n!Type:Bank\n" + QifRecords,
       std::nullopt},
      {Format::Csv, "2026-01-05,SHOP,-20.00\n2026-01-06,SHOP,-5.00\n",
       "2026-01-05,SHOP,-20.00\n2026-01-06,\"SHOP", ",SHOP,-20.00\n", "2026-01-05,SHOP,-2O.00\n",
       std::nullopt, std::nullopt},
  };
}

// Either file is set, or error and kind are; the tests tell success from refusal by file alone.
struct Outcome {
  std::optional<StatementFile> file;
  std::string error;
  std::optional<ReadError::Kind> kind;
};

// The name "bank" has no extension, so it gives no hint of the format. Only a ReadError becomes an
// outcome; another exception leaves the function and fails the test.
Outcome readAs(const FormatFixture& fixture, const std::string& contents) {
  // Other formats must get no rules: giving them some is itself refused as BadRules.
  const RulesFile* rules = fixture.format == Format::Csv ? &CsvRules : nullptr;
  try {
    return {readStatement("bank", contents, rules), {}, std::nullopt};
  } catch (const ReadError& error) {
    return {std::nullopt, error.what(), error.kind()};
  }
}

// Put into the failure messages, as one test body runs through all formats and a bare line number
// would not say which failed.
std::string formatOf(const FormatFixture& fixture) {
  return std::string(tally::statement::formatName(fixture.format));
}

TEST(StatementReaderContract, AGoodStatementReadsItsRowsInEveryFormat) {
  for (const FormatFixture& fixture : fixtures()) {
    const Outcome read = readAs(fixture, fixture.good);
    // An ASSERT leaves the whole test, so the formats after a failing one are not tried.
    ASSERT_TRUE(read.file) << formatOf(fixture) << ": " << read.error;
    EXPECT_EQ(read.file->format, fixture.format);
    ASSERT_EQ(read.file->accounts.size(), 1u) << formatOf(fixture);
    EXPECT_EQ(read.file->accounts[0].rows.size(), 2u) << formatOf(fixture);
    // Compared with an empty list and not by its size, so that a failure prints the warnings.
    EXPECT_EQ(read.file->warnings, std::vector<std::string>{}) << formatOf(fixture);
  }
}

// Nothing of a damaged file is taken: the refusal names the file, and the line where there is
// one.
TEST(StatementReaderContract, ADamagedFileIsRefusedInEveryFormat) {
  for (const FormatFixture& fixture : fixtures()) {
    // The three pairs have one type, text and optional contents, which the braced list needs for
    // its type to be deduced.
    for (const auto& [fault, contents] :
         {std::pair{"cut short", fixture.cutShort}, std::pair{"no date", fixture.noDate},
          std::pair{"a bad amount", fixture.badAmount}}) {
      ASSERT_TRUE(contents) << formatOf(fixture) << ", " << fault;
      const Outcome read = readAs(fixture, *contents);
      EXPECT_FALSE(read.file) << formatOf(fixture) << ", " << fault << ": read";
      // An empty kind compares as unequal, so a file that was wrongly read fails here without a
      // missing value being read.
      EXPECT_EQ(read.kind, ReadError::Kind::Damaged) << formatOf(fixture) << ", " << fault;
      // The file name from readAs has to open the message; the wording after it belongs to each
      // format's own tests.
      EXPECT_TRUE(read.error.starts_with("bank"))
          << formatOf(fixture) << ", " << fault << ": " << read.error;
    }
  }
}

// What the failure is, for each way a file fails before its rows: no format, wrong rules.
TEST(StatementReaderContract, TheKindOfAFailureIsSaid) {
  // The first line is a good one, so the refusal must come from the second, which is no rule the
  // reader knows.
  const RulesFile wrongRules{"bank.csv.rules", "fields date, amount\nsplendid yes\n"};
  // Rules with nothing wrong in them: what is refused is their use with an OFX file.
  const RulesFile ofxRules{"bank.rules", "fields date, amount\n"};
  // The rules are held by pointer to the two objects above, which live as long as the test.
  const struct {
    const char* name;
    std::string contents;
    const RulesFile* rules;
    ReadError::Kind kind;
  } cases[] = {
      {"markup of no format", "<html><body></body></html>\n", nullptr,
       ReadError::Kind::Unrecognised},
      {"a CSV without rules", "2026-01-05,SHOP,-20.00\n", nullptr, ReadError::Kind::Unrecognised},
      {"a CSV rules file that is wrong", "2026-01-05,-20.00\n", &wrongRules,
       ReadError::Kind::BadRules},
      {"CSV rules for an OFX", fixtures()[0].good, &ofxRules, ReadError::Kind::BadRules},
  };
  for (const auto& c : cases) {
    try {
      readStatement("bank", c.contents, c.rules);
      // Reached only when nothing was thrown. Without it a file that is wrongly accepted would
      // pass in silence.
      ADD_FAILURE() << c.name << ": read";
    } catch (const ReadError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
    }
  }
}

// Both statements hold the same two rows, so the account name is the only thing that can keep them
// apart.
TEST(StatementReaderContract, TwoAccountsAreReadAsTwo) {
  for (const FormatFixture& fixture : fixtures()) {
    // CSV is left out here, as its fixture has no text for two accounts.
    if (!fixture.twoAccounts) {
      continue;
    }
    const Outcome read = readAs(fixture, *fixture.twoAccounts);
    ASSERT_TRUE(read.file) << formatOf(fixture) << ": " << read.error;
    ASSERT_EQ(read.file->accounts.size(), 2u) << formatOf(fixture);
    // Asks only that the names differ; how each format writes an account's name is for its own
    // tests.
    EXPECT_NE(read.file->accounts[0].id, read.file->accounts[1].id) << formatOf(fixture);
    // The second account must have its own two rows: all four put into the first would fail here.
    EXPECT_EQ(read.file->accounts[1].rows.size(), 2u) << formatOf(fixture);
  }
}

// The rows are the bank's; balances that do not come to each other are its mistake to be
// told, not a reason to refuse the rows.
TEST(StatementReaderContract, BalancesThatDoNotAddUpAreReadWithAWarning) {
  for (const FormatFixture& fixture : fixtures()) {
    // Leaves CAMT and MT940, the formats whose fixtures state an opening balance beside the
    // closing one.
    if (!fixture.unbalanced) {
      continue;
    }
    const Outcome read = readAs(fixture, *fixture.unbalanced);
    ASSERT_TRUE(read.file) << formatOf(fixture) << ": " << read.error;
    EXPECT_EQ(read.file->accounts[0].rows.size(), 2u) << formatOf(fixture);
    ASSERT_EQ(read.file->warnings.size(), 1u) << formatOf(fixture);
    // The rows come to 100.00 - 25.00 = 75.00, so the stated 70.00 has to be named. It is written
    // with a point even for MT940, where the file says "70,00".
    EXPECT_NE(read.file->warnings[0].find("70.00"), std::string::npos) << read.file->warnings[0];
  }
}

}  // namespace
