// The memory of applied statement rows: the keys that name rows from one download to the
// next, and how a new download's rows are recalled.
#include "statement/recall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_escape.h"
#include "statement/row_keys.h"
#include "support/case_name.h"
#include "support/statement_rows.h"

namespace tally::test {
namespace {

using statement::AppliedRow;
using statement::Recall;
using statement::RowKind;

TEST(RowKeys, TheBankIdOrAKeyMadeOfTheRowAndItsPlaceAmongIdenticalRows) {
  const auto rows = statementRows({{.cents = -2000, .id = "FIT1"},
                                   {.cents = -2000, .text = "ATM"},
                                   {.cents = -2000, .text = "ATM"},
                                   {.date = "2026-12-06", .cents = -2000, .text = "ATM"},
                                   {.cents = -2000, .check = 12, .text = "ATM"}});
  EXPECT_EQ(statement::rowKeys(rows),
            (std::vector<std::string>{
                "id:FIT1", "made:2026-12-05|-2000|0|ATM|1", "made:2026-12-05|-2000|0|ATM|2",
                "made:2026-12-06|-2000|0|ATM|1", "made:2026-12-05|-2000|12|ATM|1"}));
}

// A bank id that the file gives two rows names neither: both are keyed as rows without one.
TEST(RowKeys, AnIdTheFileRepeatsIsNoId) {
  const auto rows = statementRows({{.cents = -2000, .check = 101, .id = "DUP", .text = "CHECK"},
                                   {.cents = -2000, .check = 102, .id = "DUP", .text = "CHECK"},
                                   {.cents = -2000, .id = "ONE"}});
  EXPECT_EQ(statement::rowKeys(rows),
            (std::vector<std::string>{"made:2026-12-05|-2000|101|CHECK|1",
                                      "made:2026-12-05|-2000|102|CHECK|1", "id:ONE"}));
}

// Places count the identical rows of a day in file order wherever they stand in the file, and
// an id given to three rows names none of them.
TEST(RowKeys, PlacesAndRepeatedIdsAcrossTheFile) {
  const auto rows = statementRows({{.cents = -2000, .id = "TRI", .text = "ATM"},
                                   {.cents = -500, .text = "FEE"},
                                   {.cents = -2000, .id = "TRI", .text = "ATM"},
                                   {.date = "2026-12-06", .cents = -500, .text = "FEE"},
                                   {.cents = -500, .text = "FEE"},
                                   {.cents = -2000, .id = "TRI", .text = "ATM"}});
  EXPECT_EQ(
      statement::rowKeys(rows),
      (std::vector<std::string>{"made:2026-12-05|-2000|0|ATM|1", "made:2026-12-05|-500|0|FEE|1",
                                "made:2026-12-05|-2000|0|ATM|2", "made:2026-12-06|-500|0|FEE|1",
                                "made:2026-12-05|-500|0|FEE|2", "made:2026-12-05|-2000|0|ATM|3"}));
}

// A long statement: every id is its row's but the one the last row repeats, and the rows
// without an id are told apart by their place alone.
TEST(RowKeys, ALongStatementKeepsEveryIdButTheRepeatedOne) {
  std::vector<BankRow> bankRows;
  for (int at = 0; at < 3000; ++at) {
    bankRows.push_back(
        {.cents = -100 - at % 7, .id = at % 10 == 9 ? "" : "R" + std::to_string(at)});
  }
  bankRows.push_back({.cents = -100, .id = "R5"});
  const std::vector<std::string> keys = statement::rowKeys(statementRows(bankRows));
  // How many rows before have been keyed by what they say, by their cents.
  std::vector<int> places(7, 0);
  for (std::size_t at = 0; at < bankRows.size(); ++at) {
    const BankRow& row = bankRows[at];
    const bool madeKey = row.id.empty() || row.id == "R5";
    const std::string expected =
        madeKey ? "made:2026-12-05|" + std::to_string(row.cents) + "|0|BANK ROW|" +
                      std::to_string(++places[static_cast<std::size_t>(-row.cents - 100)])
                : "id:" + row.id;
    ASSERT_EQ(keys[at], expected) << "row " << at;
  }
}

TEST(Escapes, ControlCharactersAreShownNotObeyed) {
  EXPECT_EQ(escapeControls("A\x1b[31mB\x07\x7f\xc2\x9b"
                           "C\xc3\xa9"),
            "A\\x1b[31mB\\x07\\x7f\\u009bC\xc3\xa9");
}

// The plain stretches of a text are passed over several bytes at a time: a control character
// is still found at every place of a longer text, and the bytes next to the controls stay.
TEST(Escapes, EveryPlaceOfALongTextIsLookedAt) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const std::vector<Case> cases = {{std::string(1, '\0'), "\\x00"},
                                   {"\x1f", "\\x1f"},
                                   {"\x7f", "\\x7f"},
                                   {"\xc2\x80", "\\u0080"},
                                   {"\xc2\x9f", "\\u009f"},
                                   {" ", " "},
                                   {"~", "~"},
                                   {"\xc2\xa0", "\xc2\xa0"},
                                   {"\xc3\xa9", "\xc3\xa9"}};
  for (const Case& escape : cases) {
    for (std::size_t place = 0; place < 20; ++place) {
      const std::string before(place, 'a');
      const std::string after(19 - place, 'b');
      EXPECT_EQ(escapeControls(before + escape.bytes + after), before + escape.shown + after)
          << "at " << place << ": " << escape.shown;
    }
  }
}

// The records of the rows, recalled from the memory.
std::vector<statement::RowRecord> recallRows(std::string_view account,
                                             const std::vector<statement::StatementRow>& rows,
                                             const std::vector<AppliedRow>& memory) {
  std::vector<statement::RowRecord> records = statement::recordsOf(rows);
  statement::recallRows(account, records, memory);
  return records;
}

std::vector<Recall> recalled(const std::vector<statement::RowRecord>& records) {
  std::vector<Recall> kinds;
  for (const auto& record : records) {
    kinds.push_back(record.recall);
  }
  return kinds;
}

TEST(Recall, KeyAndCentsSeenKeyWithOtherCentsReported) {
  const std::vector<AppliedRow> memory = {
      {"111", "id:A", day("2026-12-05"), -2000, 101, {}, {}, {}},
      {"111", "id:B", day("2026-12-05"), -3000, 102, {}, {}, {}}};
  const auto rows = statementRows(
      {{.cents = -2000, .id = "A"}, {.cents = -3100, .id = "B"}, {.cents = -5000, .id = "D"}});
  const auto recalls = recallRows("111", rows, memory);
  EXPECT_EQ(recalled(recalls),
            (std::vector<Recall>{Recall::Seen, Recall::OtherCents, Recall::New}));
  EXPECT_EQ(recalls[0].earlier->document, 101);
  // Seen is decided here, with the document the memory names; other cents are left for the
  // user, with no document.
  EXPECT_EQ(recalls[0].status, statement::Status::Seen);
  EXPECT_EQ(recalls[0].document, 101);
  EXPECT_EQ(recalls[1].status, statement::Status::Mismatch);
  EXPECT_EQ(recalls[1].reason.rule, statement::Rule::KeyAppliedWithOtherCents);
  EXPECT_EQ(recalls[1].document, std::nullopt);
}

// The memory of a folder is of its one account: a row it knows under the same account masked
// another way, or from a download of another format (no id, another text), is seen; under an
// id that need not be this account's, it is uncertain, never applied.
struct AcrossCase {
  std::string name;
  std::string accountNow;
  BankRow row;
  Recall expected;
};

class RecallAcross : public ::testing::TestWithParam<AcrossCase> {};

TEST_P(RecallAcross, AccountIdsAndFormats) {
  // Applied from an OFX download of the account "1234": a fee and check 101.
  const std::vector<AppliedRow> memory = {
      {"1234", "id:FEE7", day("2026-12-31"), -500, 125009, 500, 48, day("2027-01-02")},
      {"1234", "id:CHK101", day("2026-12-02"), -2000, 101, 2000, 7, day("2027-01-02")}};
  const auto rows = statementRows({GetParam().row});
  const auto recalls = recallRows(GetParam().accountNow, rows, memory);
  EXPECT_EQ(recalled(recalls), std::vector<Recall>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(
    Memory, RecallAcross,
    ::testing::Values(
        AcrossCase{"TheSameIdMasked",
                   "XXXX1234",
                   {.date = "2026-12-31", .cents = -500, .kind = RowKind::Fee, .id = "FEE7"},
                   Recall::Seen},
        AcrossCase{"AnotherIdOfTheSameKey",
                   "5678",
                   {.date = "2026-12-31", .cents = -500, .kind = RowKind::Fee, .id = "FEE7"},
                   Recall::Uncertain},
        AcrossCase{"QifOfTheSameDays",
                   "",
                   {.date = "2026-12-31", .cents = -500, .text = "SERVICE CHARGE"},
                   Recall::SeenUnderOtherKey},
        AcrossCase{"QifCheckOfTheSameDay",
                   "",
                   {.date = "2026-12-02", .cents = -2000, .check = 101, .text = "CHECK"},
                   Recall::SeenUnderOtherKey},
        AcrossCase{"AnotherCheckOfThatDayAndAmount",
                   "",
                   {.date = "2026-12-02", .cents = -2000, .check = 102, .text = "CHECK"},
                   Recall::New},
        AcrossCase{"MaskedDownloadOfTheSameDays",
                   "****1234",
                   {.date = "2026-12-02", .cents = -2000, .check = 101, .id = "OTHER"},
                   Recall::SeenUnderOtherKey},
        AcrossCase{"AnotherAccountsDownloadOfTheSameDay",
                   "9999",
                   {.date = "2026-12-31", .cents = -500, .id = "X"},
                   Recall::Uncertain}),
    CaseName{});

// Of the applied rows of one key, one of this account's id wins over one of an id that may be
// this account's, and over any other; of rows as good, the first applied.
TEST(Recall, OfOneKeyTheBestAccountThenTheFirstApplied) {
  struct Case {
    std::string name;
    std::vector<std::string> accounts;
    // The cents of the row recalled.
    std::int64_t cents;
  };
  const std::vector<Case> cases = {
      {"ThisAccountAfterAnother", {"9999", "1234"}, -2000},
      {"ThisAccountAfterAMaskedOne", {"XX1234", "1234"}, -2000},
      {"TwoMaskedTheFirst", {"XX1234", "**1234"}, -3000},
      {"TwoOfThisAccountTheFirst", {"1234", "1234"}, -3000},
  };
  for (const Case& c : cases) {
    const std::vector<AppliedRow> memory = {
        {c.accounts[0], "id:A", day("2026-12-05"), -3000, 101, {}, {}, {}},
        {c.accounts[1], "id:A", day("2026-12-05"), -2000, 102, {}, {}, {}}};
    const auto recalls = recallRows("1234", statementRows({{.cents = -3000, .id = "A"}}), memory);
    ASSERT_NE(recalls[0].earlier, nullptr) << c.name;
    EXPECT_EQ(recalls[0].earlier->cents, c.cents) << c.name;
  }
}

// A bank that gives a row a new id in a later download: the row of that day and amount that
// this download no longer names is the one, once; a second such row is new.
TEST(Recall, ARowWhoseIdTheBankChangedIsRecalledOnce) {
  const std::vector<AppliedRow> memory = {
      {"111", "id:OLD", day("2026-12-05"), -2000, 120526, {}, {}, {}}};
  const auto rows = statementRows({{.cents = -2000, .id = "NEW1"}, {.cents = -2000, .id = "NEW2"}});
  const auto recalls = recallRows("111", rows, memory);
  EXPECT_EQ(recalled(recalls), (std::vector<Recall>{Recall::SeenUnderOtherKey, Recall::New}));
  // While this download still names the old id, a new id of that day is another row.
  const auto both = statementRows({{.cents = -2000, .id = "OLD"}, {.cents = -2000, .id = "NEW"}});
  EXPECT_EQ(recalled(recallRows("111", both, memory)),
            (std::vector<Recall>{Recall::Seen, Recall::New}));
}

}  // namespace
}  // namespace tally::test
