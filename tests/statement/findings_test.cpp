// The lines of the reports for the documents still open after an apply: their signed cents,
// payees and notes. Where the statement command once kept rules of its own (its own rounding
// to cents, its own code page text, its own number ranges), these cases say which rule holds.
#include "statement/findings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_escape.h"
#include "statement/reports.h"
#include "support/case_name.h"

namespace tally::test {
namespace {

struct OutstandingCase {
  std::string name;
  float number;
  float amount;
  const char* registerPayee;
  std::int64_t cents;
  std::string payee;
  std::string note;
};

const std::vector<OutstandingCase> Cases = {
    {"ACheckIsMoneyOut", 102, 35.5f, "ALICE   ", -3550, "ALICE", "check not yet paid by the bank"},
    {"AWithdrawal", 120326, 45.1f, "^ AUTO WITHDRAWAL ^", -4510, "^ AUTO WITHDRAWAL ^",
     "withdrawal not on the statement"},
    {"ADepositIsMoneyIn", 150004, 500, "<< DEPOSIT >>", 50000, "<< DEPOSIT >>",
     "deposit not yet credited"},
    // The number ranges of the register's one decoder: an open 150000 is no deposit.
    {"AnOpen150000IsNoDeposit", 150000, 20, "X", -2000, "X", "not on the statement"},
    // The program's one rounding to cents: a half cent up, toward positive, also for a
    // check the printer booked unrounded and a negative correction.
    {"AHalfCentUp", 103, 1.125f, "P", -113, "P", "check not yet paid by the bank"},
    {"ANegativeHalfCentUpToo", 104, -1.125f, "P", 112, "P", "check not yet paid by the bank"},
    // The payee as the screen shows it: code page 437, control bytes as their glyphs.
    {"APayeeAsTheScreenShowsIt", 105, 1, "CAF\x82\x01 ", -100, "CAF\xc3\xa9\xe2\x98\xba",
     "check not yet paid by the bank"}};

class OutstandingLines : public ::testing::TestWithParam<OutstandingCase> {};

TEST_P(OutstandingLines, SayWhatIsStillOpen) {
  const OutstandingCase& c = GetParam();
  const std::vector<RegisterEntry> entries = {{c.number, 5, c.amount, c.registerPayee},
                                              {500101, 1, 5, "CLEARED"}};
  statement::Findings findings;
  findings.outstanding = statement::outstandingDocuments(entries);
  ASSERT_EQ(findings.lineCount(), 1u) << "a cleared document is no outstanding line";
  const statement::ReportLine line = findings.lineAt(0);
  EXPECT_EQ(line.status, statement::Status::Outstanding);
  EXPECT_EQ(line.cents, c.cents);
  EXPECT_EQ(line.text, c.payee);
  EXPECT_EQ(line.note, c.note);
  EXPECT_EQ(line.document, static_cast<std::int64_t>(c.number));
}

INSTANTIATE_TEST_SUITE_P(Documents, OutstandingLines, ::testing::ValuesIn(Cases), CaseName{});

// A note quotes texts from outside the program (an applied row's key or account, an archive's
// name, the bank's note): where they are to be shown escaped, they alone are, and the note is
// the one that escaping it whole gives; the reports show none of their controls raw.
TEST(Notes, TextsFromOutsideAreEscapedWhereAsked) {
  const std::string control = "\x1b[2J\xc2\x9b";
  statement::StatementRow row;
  row.date = std::chrono::year{2026} / 12 / 2;
  row.cents = -2000;
  row.checkNumber = 101;
  row.note = "number " + control;
  AppliedRow earlier;
  earlier.account = "ACCT" + control;
  earlier.key = "id:" + control;
  earlier.date = row.date;
  for (const statement::Rule rule :
       {statement::Rule::AppliedUnderOtherKey, statement::Rule::MaybeAnotherAccount,
        statement::Rule::ArchivedCheck, statement::Rule::ArchivedWithdrawal,
        statement::Rule::MayBeArchived, statement::Rule::CheckByNumber}) {
    statement::RowRecord record;
    record.row = &row;
    record.earlier = &earlier;
    record.status = statement::Status::Ambiguous;
    record.reason.rule = rule;
    record.reason.archived.push_back({"CHK1226.ACV" + control, 101});
    const std::string plain = statement::noteOf(record);
    std::string escaped = "kept ";
    statement::appendNote(escaped, record, statement::OutsideTexts::Escaped);
    EXPECT_EQ(escaped, "kept " + escapeControls(plain)) << plain;

    statement::Findings findings;
    findings.rows = {record};
    const std::string text = statement::textReport(findings, {});
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_NE(text.find(escapeControls(plain)), std::string::npos) << text;
    const std::string terminalCsv = statement::csvReport(findings, {false, true});
    EXPECT_EQ(terminalCsv.find('\x1b'), std::string::npos) << terminalCsv;
    EXPECT_NE(statement::csvReport(findings, {}).find(plain), std::string::npos)
        << "a CSV report into a file keeps the texts as they are";
  }
}

}  // namespace
}  // namespace tally::test
