// Matching statement rows to the open documents of the register, one to one: every rule, the
// ties it leaves open, amounts off by a cent, and rows that say the same thing twice.
#include "statement/matching.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/cents.h"
#include "statement/findings.h"
#include "support/case_name.h"
#include "support/statement_rows.h"

namespace tally::test {
namespace {

using statement::Booking;
using statement::Recall;
using statement::RowKind;
using statement::RowRecord;
using statement::Rule;
using Decision = statement::Status;

// The records of the rows, every one new to the applied rows but those `known` says,
// matched.
std::vector<RowRecord> matched(const std::vector<statement::StatementRow>& rows,
                               const std::vector<RegisterEntry>& entries,
                               const statement::MatchOptions& options,
                               const std::vector<bool>& known = {}) {
  std::vector<RowRecord> records = statement::recordsOf(rows);
  for (std::size_t at = 0; at < known.size(); ++at) {
    if (known[at]) {
      records[at].recall = Recall::Seen;
      records[at].status = Decision::Seen;
    }
  }
  statement::matchRows(records, entries, options);
  return records;
}

struct Document {
  float number;
  float amount;
};

struct Expected {
  Decision decision;
  // The register index of the document matched (or measured against, for a mismatch).
  std::optional<std::size_t> entry = std::nullopt;
  Booking booking = Booking::None;
};

struct MatchCase {
  std::string name;
  std::vector<Document> documents;
  std::vector<BankRow> rows;
  std::vector<Expected> expected;
  int window = statement::DefaultWindowDays;
  bool bookAll = false;
};

const RowKind Fee = RowKind::Fee;
const RowKind Interest = RowKind::Interest;
const RowKind Credit = RowKind::OtherCredit;

// Withdrawals are numbered by their date, mmddyy: 120326 is December 3, 2026.
const std::vector<MatchCase> Cases = {
    // Rule 1: checks by number.
    {"CheckOfItsNumberAndAmount",
     {{101, 20}},
     {{.cents = -2000, .check = 101}},
     {{Decision::Matched, 0}}},
    {"CheckOfItsNumberOffByACent",
     {{101, 20}},
     {{.cents = -2001, .check = 101}},
     {{Decision::Mismatch, 0}}},
    {"CheckNotInTheRegister", {{101, 20}}, {{.cents = -2000, .check = 102}}, {{Decision::Enter}}},
    {"CheckAlreadyClearedIsNotClearedAgain",
     {{500101, 20}},
     {{.cents = -2000, .check = 101}},
     {{Decision::Enter}}},
    {"CheckNumberTwiceOnTheStatementClearsOne",
     {{101, 20}},
     {{.cents = -2000, .check = 101}, {.cents = -2000, .check = 101}},
     {{Decision::Matched, 0}, {Decision::Enter}}},
    {"CheckNumberTwiceInTheRegisterTheFirstIsCleared",
     {{101, 20}, {101, 20}},
     {{.cents = -2000, .check = 101}},
     {{Decision::Matched, 0}}},
    {"CheckOfTheRightAmountAmongTwoOfOneNumber",
     {{101, 25}, {101, 20}},
     {{.cents = -2000, .check = 101}},
     {{Decision::Matched, 1}}},
    {"CheckBeyondSinglePrecisionCentsAsTheRegisterHoldsIt",
     {{101, 123456.8f}},
     {{.cents = -12345678, .check = 101}},
     {{Decision::Matched, 0}}},
    // Rule 2: withdrawals by amount and nearest date within the window.
    {"WithdrawalWithinTheWindow",
     {{120326, 45.1f}},
     {{.date = "2026-12-05", .cents = -4510}},
     {{Decision::Matched, 0}}},
    {"WithdrawalJustOutsideTheWindow",
     {{120126, 45.1f}},
     {{.date = "2026-12-06", .cents = -4510}},
     {{Decision::Enter}}},
    {"WithdrawalOffByACent", {{120526, 20}}, {{.cents = -2001}}, {{Decision::Enter}}},
    {"WindowOfNoDays",
     {{120526, 20}, {120726, 30}},
     {{.date = "2026-12-05", .cents = -2000}, {.date = "2026-12-08", .cents = -3000}},
     {{Decision::Matched, 0}, {Decision::Enter}},
     0},
    {"WindowOfFourteenDays",
     {{120126, 20}},
     {{.date = "2026-12-15", .cents = -2000}},
     {{Decision::Matched, 0}},
     14},
    {"NearestOfTwoWithdrawals",
     {{120226, 20}, {120426, 20}},
     {{.date = "2026-12-05", .cents = -2000}},
     {{Decision::Matched, 1}}},
    {"TwoWithdrawalsEquallyNearAreATie",
     {{120426, 20}, {120626, 20}},
     {{.date = "2026-12-05", .cents = -2000}},
     {{Decision::Ambiguous}}},
    {"OneWithdrawalEquallyNearTwoDaysIsATie",
     {{120526, 20}},
     {{.date = "2026-12-04", .cents = -2000}, {.date = "2026-12-06", .cents = -2000}},
     {{Decision::Ambiguous}, {Decision::Ambiguous}}},
    {"ANearerPairIsSettledFirst",
     {{120426, 20}, {120626, 20}},
     {{.date = "2026-12-05", .cents = -2000}, {.date = "2026-12-06", .cents = -2000}},
     {{Decision::Matched, 0}, {Decision::Matched, 1}}},
    {"ATiedWithdrawalIsTakenByNoFartherRow",
     {{120426, 20}, {120626, 20}},
     {{.date = "2026-12-05", .cents = -2000}, {.date = "2026-12-09", .cents = -2000}},
     {{Decision::Ambiguous}, {Decision::Ambiguous}}},
    {"IdenticalRowsOfOneDayClearAsManyWithdrawals",
     {{120426, 20}, {120626, 20}},
     {{.date = "2026-12-05", .cents = -2000}, {.date = "2026-12-05", .cents = -2000}},
     {{Decision::Matched, 0}, {Decision::Matched, 1}}},
    {"IdenticalRowsOfOneDayAndOneWithdrawalLeaveOneRow",
     {{120526, 20}},
     {{.cents = -2000}, {.cents = -2000}},
     {{Decision::Matched, 0}, {Decision::Enter}}},
    // Each row finds the withdrawals near its own date, whatever the date of the row before.
    {"RowsOutOfDateOrderFindTheirOwnWithdrawals",
     {{120326, 20}, {121526, 20}, {122826, 20}},
     {{.date = "2026-12-16", .cents = -2000},
      {.date = "2026-12-02", .cents = -2000},
      {.date = "2026-12-16", .cents = -2000},
      {.date = "2026-12-27", .cents = -2000}},
     {{Decision::Matched, 1}, {Decision::Matched, 0}, {Decision::Enter}, {Decision::Matched, 2}}},
    {"WithdrawalOfTheLastCenturyAcrossTheNewYear",
     {{123199, 20}},
     {{.date = "2000-01-02", .cents = -2000}},
     {{Decision::Matched, 0}}},
    {"ClearedWithdrawalIsNotClearedAgain", {{620526, 20}}, {{.cents = -2000}}, {{Decision::Enter}}},
    // Rule 3: deposits, the lowest number first.
    {"DepositOfTheLowestNumber",
     {{150003, 100}, {150001, 100}},
     {{.cents = 10000, .kind = Credit}, {.cents = 10000, .kind = Credit}},
     {{Decision::Matched, 1}, {Decision::Matched, 0}}},
    {"DepositsOfOneNumberTheFirstInTheRegister",
     {{150002, 100}, {150001, 50}, {150002, 100}},
     {{.cents = 10000, .kind = Credit}, {.cents = 5000, .kind = Credit}},
     {{Decision::Matched, 0}, {Decision::Matched, 1}}},
    {"DepositWhateverItsDate",
     {{150001, 100}},
     {{.date = "2026-11-02", .cents = 10000, .kind = Credit}},
     {{Decision::Matched, 0}}},
    {"DepositOffByACent", {{150001, 100}}, {{.cents = 9999, .kind = Credit}}, {{Decision::Enter}}},
    // A debit that lost its check number.
    {"DebitOfAnOpenCheckAmountIsPossible", {{105, 12}}, {{.cents = -1200}}, {{Decision::Possible}}},
    {"CheckMatchedByNumberIsNoLongerPossible",
     {{105, 12}},
     {{.cents = -1200, .check = 105}, {.cents = -1200}},
     {{Decision::Matched, 0}, {Decision::Enter}}},
    {"PossibleCheckClearsNoWithdrawalNearIt",
     {{105, 12}, {120526, 12}},
     {{.cents = -1200}},
     {{Decision::Possible}}},
    // One way only: a debit clears what takes money out, a credit what brings it in.
    {"DebitClearsNoNegativeDepositCorrection",
     {{150001, 50}, {150002, -50}},
     {{.cents = -5000}},
     {{Decision::Enter}}},
    {"CreditClearsNoNegativeWithdrawal",
     {{120526, -30}},
     {{.cents = 3000, .kind = Credit}},
     {{Decision::Enter}}},
    {"CreditClearsNoNegativeCheck",
     {{105, -12}},
     {{.cents = 1200, .kind = Credit}},
     {{Decision::Enter}}},
    // Rules 1 to 4 take fees and interest too; rule 5 books the rest.
    {"FeeEnteredAsAWithdrawalMatchesIt",
     {{120526, 5}},
     {{.cents = -500, .kind = Fee}},
     {{Decision::Matched, 0}}},
    {"FeeIsBookedAsAServiceCharge",
     {},
     {{.cents = -500, .kind = Fee}},
     {{Decision::Booked, std::nullopt, Booking::ServiceCharge}}},
    {"InterestIsBookedAsAnAutomaticDeposit",
     {},
     {{.cents = 12, .kind = Interest}},
     {{Decision::Booked, std::nullopt, Booking::AutoDeposit}}},
    {"OtherRowsAreToBeEntered",
     {},
     {{.cents = -2000}, {.cents = 3000, .kind = Credit}},
     {{Decision::Enter}, {Decision::Enter}}},
    {"OtherRowsAreBookedWithBookAll",
     {},
     {{.cents = -2000}, {.cents = 3000, .kind = Credit}},
     {{Decision::Booked, std::nullopt, Booking::Withdrawal},
      {Decision::Booked, std::nullopt, Booking::AutoDeposit}},
     statement::DefaultWindowDays,
     true},
    {"IdenticalRowsAreBookedTwice",
     {},
     {{.cents = -2000}, {.cents = -2000}},
     {{Decision::Booked, std::nullopt, Booking::Withdrawal},
      {Decision::Booked, std::nullopt, Booking::Withdrawal}},
     statement::DefaultWindowDays,
     true},
    {"CheckIsNeverBookedEvenWithBookAll",
     {},
     {{.cents = -2000, .check = 7}},
     {{Decision::Enter}},
     statement::DefaultWindowDays,
     true},
};

void PrintTo(const MatchCase& matchCase, std::ostream* out) {
  *out << matchCase.name;
}

class MatchingTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchingTable, DecidesEachRow) {
  const MatchCase& matchCase = GetParam();
  std::vector<RegisterEntry> entries;
  for (const Document& document : matchCase.documents) {
    entries.push_back({document.number, 1, document.amount, "PAYEE"});
  }
  const auto rows = statementRows(matchCase.rows);
  const auto matches = matched(rows, entries, {matchCase.window, matchCase.bookAll});
  ASSERT_EQ(matches.size(), matchCase.expected.size());
  for (std::size_t at = 0; at < matches.size(); ++at) {
    const Expected& expected = matchCase.expected[at];
    EXPECT_EQ(matches[at].status, expected.decision)
        << "row " << at << ": " << statement::noteOf(matches[at]);
    if (expected.entry) {
      EXPECT_EQ(matches[at].entry, expected.entry) << "row " << at;
    } else if (expected.decision != Decision::Mismatch) {
      EXPECT_FALSE(matches[at].status == Decision::Matched) << "row " << at;
    }
    EXPECT_EQ(matches[at].booking, expected.booking) << "row " << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, MatchingTable, ::testing::ValuesIn(Cases), CaseName{});

// Every row the matching leaves for the user gives its reason, which says what to do about it.
TEST(Matching, EveryRowLeftForTheUserSaysWhatToDo) {
  const std::vector<RegisterEntry> entries = {
      {101, 1, 20, "A"}, {105, 1, 12, "B"}, {120426, 49, 30, "W"}, {120626, 49, 30, "W"}};
  const auto rows = statementRows({{.cents = -2500, .check = 101},
                                   {.cents = -1200},
                                   {.cents = -3000},
                                   {.cents = -900, .check = 300},
                                   {.cents = -700}});
  const auto matches = matched(rows, entries, {});
  struct Left {
    Decision decision;
    Rule rule;
    std::vector<float> documents;
    std::string screen;
  };
  const std::vector<Left> expected = {
      {Decision::Mismatch, Rule::CheckOfOtherAmount, {101}, "Remove Returned Documents"},
      {Decision::Possible, Rule::PossibleCheck, {105}, "Remove Returned Documents"},
      {Decision::Ambiguous, Rule::WithdrawalTie, {120426, 120626}, "Remove Returned Documents"},
      {Decision::Enter, Rule::NoOpenCheck, {}, "Enter Checks"},
      {Decision::Enter, Rule::EnterWithdrawal, {}, "Enter Automatic Withdrawals"}};
  ASSERT_EQ(matches.size(), expected.size());
  for (std::size_t at = 0; at < matches.size(); ++at) {
    EXPECT_EQ(matches[at].status, expected[at].decision) << at;
    EXPECT_EQ(matches[at].reason.rule, expected[at].rule) << at;
    EXPECT_EQ(matches[at].reason.documents, expected[at].documents) << at;
    const std::string note = statement::noteOf(matches[at]);
    EXPECT_NE(note.find(expected[at].screen), std::string::npos) << note;
  }
  // The mismatch names both amounts, each with its cents; the possible check, the one it may
  // be.
  EXPECT_EQ(matches[0].reason.registerAmount, 20);
  EXPECT_TRUE(statement::noteOf(matches[0])
                  .starts_with("check 101 is in the register for 20.00, the bank paid 25.00: "))
      << statement::noteOf(matches[0]);
  EXPECT_EQ(matches[0].document, 101);
  EXPECT_EQ(matches[1].document, 105);
}

// A row the memory knows takes no document away from the rows that are new.
TEST(Matching, RowsThatTakeNoPartLeaveTheirDocumentsOpen) {
  const std::vector<RegisterEntry> entries = {{101, 1, 20, "A"}};
  const auto rows = statementRows({{.cents = -2000, .check = 101}, {.cents = -2000, .check = 101}});
  const auto matches = matched(rows, entries, {}, {true, false});
  EXPECT_EQ(matches[0].status, Decision::Seen);
  EXPECT_EQ(matches[1].status, Decision::Matched);
  EXPECT_EQ(matches[1].entry, std::optional<std::size_t>(0));
}

// The rule that matched a row, and what it measured.
TEST(Matching, AMatchGivesItsRuleAndDocument) {
  const std::vector<RegisterEntry> entries = {
      {101, 1, 20, "A"}, {120326, 49, 45.1f, "W"}, {150002, 50, 100, "D"}};
  const auto rows = statementRows({{.cents = -2000, .check = 101},
                                   {.date = "2026-12-05", .cents = -4510},
                                   {.cents = 10000, .kind = RowKind::OtherCredit}});
  const auto matches = matched(rows, entries, {});
  const std::vector<std::pair<Rule, float>> expected = {{Rule::CheckByNumber, 101},
                                                        {Rule::WithdrawalByDate, 120326},
                                                        {Rule::DepositByAmount, 150002}};
  ASSERT_EQ(matches.size(), expected.size());
  for (std::size_t at = 0; at < matches.size(); ++at) {
    EXPECT_EQ(matches[at].reason.rule, expected[at].first) << at;
    EXPECT_EQ(matches[at].reason.documents, std::vector<float>{expected[at].second}) << at;
  }
  EXPECT_EQ(matches[1].reason.days, 2);
  EXPECT_EQ(statement::noteOf(matches[1]), "withdrawal of 12/03/26, 2 days from the bank date");
}

// A document cleared (or booked) by hand, which no applied statement row names, may be the
// row the bank lists: the row is not cleared or booked once more.
TEST(Matching, ADocumentClearedByHandIsNotClearedOrBookedAgain) {
  struct Case {
    std::string name;
    std::vector<Document> documents;
    std::vector<bool> byHand;
    BankRow row;
    Decision decision;
  };
  const std::vector<Case> cases = {
      {"CheckOfItsNumberAndAmountIsOnlyRemembered",
       {{500101, 20}},
       {true},
       {.cents = -2000, .check = 101},
       Decision::Matched},
      {"WithdrawalWithinTheWindow", {{620426, 20}}, {true}, {.cents = -2000}, Decision::Ambiguous},
      {"WithdrawalBeyondTheWindowIsAnother",
       {{612926, 20}},
       {true},
       {.cents = -2000},
       Decision::Booked},
      {"ServiceCharge", {{625003, 5}}, {true}, {.cents = -500, .kind = Fee}, Decision::Ambiguous},
      {"DepositBesideAnOpenOne",
       {{650002, 100}, {150004, 100}},
       {true, false},
       {.cents = 10000, .kind = Credit},
       Decision::Ambiguous},
      {"ACheckWhoseNumberTheBankLost",
       {{500101, 20}},
       {true},
       {.cents = -2000},
       Decision::Ambiguous},
      {"ClearedByAnAppliedRowIsNoneOfThese",
       {{620426, 20}},
       {false},
       {.cents = -2000},
       Decision::Booked},
  };
  for (const Case& c : cases) {
    std::vector<RegisterEntry> entries;
    for (const Document& document : c.documents) {
      entries.push_back({document.number, 1, document.amount, "PAYEE"});
    }
    const auto rows = statementRows({c.row});
    const auto matches = matched(rows, entries, {4, true, c.byHand});
    EXPECT_EQ(matches[0].status, c.decision) << c.name << ": " << statement::noteOf(matches[0]);
    EXPECT_EQ(matches[0].clearedBefore, c.decision == Decision::Matched) << c.name;
  }
}

// A row that a document of the archives of its months is, or may be, is never cleared,
// booked or entered again: March reconciled by hand and archived, then a download that still
// holds March. Archived numbers are without ClearedOffset: 033024 is a withdrawal of
// March 30, 2024, 150004 a deposit, 125003 a service charge.
TEST(Matching, ARowAnArchiveHoldsIsNotBookedOrEnteredAgain) {
  struct Case {
    std::string name;
    std::vector<Document> open;
    std::vector<Document> archived;
    std::vector<BankRow> rows;
    std::vector<Decision> decisions;
  };
  const char* march30 = "2024-03-30";
  const char* april1 = "2024-04-01";
  const std::vector<Case> cases = {
      {"CheckOfItsNumberAndAmount",
       {},
       {{101, 20}},
       {{.cents = -2000, .check = 101}},
       {Decision::Archived}},
      {"CheckOfItsNumberAndAnotherAmountIsToBeEntered",
       {},
       {{101, 20}},
       {{.cents = -2100, .check = 101}},
       {Decision::Enter}},
      {"AnOpenCheckOfItsNumberAndAmountComesFirst",
       {{101, 20}},
       {{101, 20}},
       {{.cents = -2000, .check = 101}},
       {Decision::Matched}},
      {"WithdrawalWithinTheWindow",
       {},
       {{33024, 45.1f}},
       {{.date = april1, .cents = -4510}},
       {Decision::Archived}},
      {"WithdrawalBeyondTheWindowIsAnother",
       {},
       {{31524, 45.1f}},
       {{.date = april1, .cents = -4510}},
       {Decision::Booked}},
      {"AnOpenWithdrawalNearerIsTheRows",
       {{40124, 45.1f}},
       {{33024, 45.1f}},
       {{.date = april1, .cents = -4510}},
       {Decision::Matched}},
      {"AnOpenWithdrawalAsNearLeavesItToTheUser",
       {{40324, 45.1f}},
       {{33024, 45.1f}},
       {{.date = april1, .cents = -4510}},
       {Decision::Ambiguous}},
      {"OneArchivedWithdrawalIsOneRow",
       {},
       {{33024, 45.1f}},
       {{.date = march30, .cents = -4510}, {.date = march30, .cents = -4510}},
       {Decision::Archived, Decision::Booked}},
      {"DepositOfItsAmountBesideAnOpenOne",
       {{150001, 100}},
       {{150004, 100}},
       {{.date = march30, .cents = 10000, .kind = Credit}},
       {Decision::Ambiguous}},
      {"ServiceCharge",
       {},
       {{125003, 5}},
       {{.date = march30, .cents = -500, .kind = Fee}},
       {Decision::Ambiguous}},
      {"AFeeOfTheFirstDaysOfTheNextMonth",
       {},
       {{125003, 5}},
       {{.date = "2024-04-05", .cents = -500, .kind = Fee}},
       {Decision::Ambiguous}},
      {"TheSameFeeAMonthLaterIsBooked",
       {},
       {{125003, 5}},
       {{.date = "2024-04-30", .cents = -500, .kind = Fee}},
       {Decision::Booked}},
      {"AutomaticDepositOfInterest",
       {},
       {{150009, 0.12f}},
       {{.date = march30, .cents = 12, .kind = Interest}},
       {Decision::Ambiguous}},
      {"ADepositIsNoDebit",
       {},
       {{150004, 100}},
       {{.date = march30, .cents = -10000}},
       {Decision::Booked}},
  };
  for (const Case& c : cases) {
    std::vector<RegisterEntry> entries;
    for (const Document& document : c.open) {
      entries.push_back({document.number, 1, document.amount, "PAYEE"});
    }
    statement::MatchOptions options{4, true};
    for (const Document& document : c.archived) {
      const bool automatic = c.name.starts_with("AutomaticDeposit");
      options.archived.push_back(
          {{document.number, 1, document.amount, automatic ? "~~ AUTOMATIC ~~     " : "PAYEE"},
           {},
           "CHK0324.ACV"});
    }
    const auto rows = statementRows(c.rows);
    const auto matches = matched(rows, entries, options);
    ASSERT_EQ(matches.size(), c.decisions.size()) << c.name;
    for (std::size_t at = 0; at < matches.size(); ++at) {
      EXPECT_EQ(matches[at].status, c.decisions[at])
          << c.name << " row " << at << ": " << statement::noteOf(matches[at]);
    }
  }
}

// What the archived rows say: the archive and the document, for the user to look up.
TEST(Matching, AnArchivedRowNamesItsArchiveAndDocument) {
  statement::MatchOptions options{4, true};
  const auto add = [&](float number, float amount, std::string archive) {
    options.archived.push_back({{number, 5, amount, "PAYEE"}, {}, std::move(archive)});
  };
  add(101, 20, "CHK0324.ACV");
  add(150004, 100, "CHK0324.ACV");
  add(150002, 100, "CHK0224.ACV");
  const auto rows = statementRows({{.date = "2024-03-02", .cents = -2000, .check = 101},
                                   {.date = "2024-03-06", .cents = 10000, .kind = Credit}});
  const auto matches = matched(rows, {}, options);
  EXPECT_EQ(matches[0].status, Decision::Archived);
  EXPECT_EQ(matches[0].document, 101);
  EXPECT_EQ(statement::noteOf(matches[0]),
            "check 101, already in CHK0324.ACV as 101: reconciled and archived before; nothing "
            "is done");
  EXPECT_EQ(statement::statusWord(matches[0].status), "archived");
  EXPECT_FALSE(statement::needsTheUser(matches[0].status));
  EXPECT_EQ(matches[1].status, Decision::Ambiguous);
  EXPECT_TRUE(statement::noteOf(matches[1])
                  .starts_with("already in CHK0324.ACV as 150004 or CHK0224.ACV as 150002? "))
      << statement::noteOf(matches[1]);
  // An open deposit of its amount is named as well, for the user to clear if it is that one.
  const auto besideAnOpenOne = matched(rows, {{150001, 50, 100, "<< DEPOSIT >>"}}, options);
  EXPECT_EQ(besideAnOpenOne[1].status, Decision::Ambiguous);
  EXPECT_EQ(besideAnOpenOne[1].reason.documents, std::vector<float>{150001});
  EXPECT_NE(statement::noteOf(besideAnOpenOne[1]).find("else clear 150001 or enter it by hand"),
            std::string::npos)
      << statement::noteOf(besideAnOpenOne[1]);
}

// A debit the register lacks is to be entered with Enter Automatic Withdrawals, on a date
// that screen takes: the register holds one withdrawal a day, so the nearest free date within
// the window is named, the earlier of two as near, each row its own; with none free,
// --book-all.
TEST(Matching, ARowToEnterIsGivenADateTheWithdrawalScreenTakes) {
  struct Case {
    std::string name;
    std::vector<Document> documents;
    std::vector<BankRow> rows;
    int window;
    std::vector<std::optional<float>> dates;
  };
  const BankRow gym{.date = "2026-12-05", .cents = -3000};
  const std::vector<Case> cases = {
      {"TheBankDateWhenFree", {}, {gym}, 4, {120526}},
      {"TheDayBeforeWhenAWithdrawalHasIt", {{120526, 45.1f}}, {gym}, 4, {120426}},
      {"TheDayAfterWhenTheDayBeforeIsTakenToo",
       {{120526, 45.1f}, {120426, 12}},
       {gym},
       4,
       {120626}},
      {"AClearedWithdrawalTakesItsDayToo", {{620526, 45.1f}}, {gym}, 4, {120426}},
      {"TwoRowsOfOneDayTwoDates", {}, {gym, gym}, 4, {120526, 120426}},
      {"ADayBetweenTwoRowsOfAnotherKeepsWhatTheyTook",
       {},
       {gym, {.date = "2026-12-06", .cents = -3000}, gym},
       4,
       {120526, 120626, 120426}},
      {"NoneFreeWithinTheWindow",
       {{120426, 1}, {120526, 2}, {120626, 3}},
       {gym},
       1,
       {std::nullopt}},
  };
  for (const Case& c : cases) {
    std::vector<RegisterEntry> entries;
    for (const Document& document : c.documents) {
      entries.push_back({document.number, 49, document.amount, "^ AUTO WITHDRAWAL ^"});
    }
    const auto rows = statementRows(c.rows);
    const auto matches = matched(rows, entries, {c.window});
    ASSERT_EQ(matches.size(), c.dates.size()) << c.name;
    for (std::size_t at = 0; at < matches.size(); ++at) {
      EXPECT_EQ(matches[at].status, Decision::Enter) << c.name;
      EXPECT_EQ(matches[at].reason.freeDate, c.dates[at]) << c.name << " row " << at;
      const std::string note = statement::noteOf(matches[at]);
      if (c.dates[at]) {
        EXPECT_NE(
            note.find("Enter Automatic Withdrawals (date " + withdrawalDateText(*c.dates[at])),
            std::string::npos)
            << c.name << ": " << note;
      } else {
        EXPECT_NE(note.find("run the command with --book-all"), std::string::npos)
            << c.name << ": " << note;
      }
    }
  }
}

// A full register books nothing more, and says so row by row.
TEST(Matching, AFullRegisterBooksNothingMore) {
  std::vector<RegisterEntry> entries(MaxEntries - 1, RegisterEntry{500001, 1, 1, "X"});
  const auto rows = statementRows({{.cents = -500, .kind = Fee}, {.cents = 12, .kind = Interest}});
  const auto matches = matched(rows, entries, {});
  EXPECT_EQ(matches[0].status, Decision::Booked);
  EXPECT_EQ(matches[1].status, Decision::Enter);
  EXPECT_TRUE(matches[1].noRoom);
  EXPECT_EQ(matches[1].reason.rule, Rule::RegisterFull);
}

TEST(Matching, RegisterAmountsAreComparedAsTheRegisterFileHoldsThem) {
  EXPECT_EQ(registerAmount(1999), 19.99f);
  EXPECT_EQ(registerAmount(-5), -0.05f);
  // Seven significant digits: 123456.78 is kept as 123456.8.
  EXPECT_EQ(registerAmount(12345678), 123456.8f);
  EXPECT_EQ(centsText(-5), "-0.05");
  EXPECT_EQ(centsText(123456789), "1234567.89");
  EXPECT_EQ(centsText(INT64_MIN), "-92233720368547758.08");
}

}  // namespace
}  // namespace tally::test
