// The memory of applied statement rows: the keys that name rows from one download to the
// next, statement.seen written and read back whatever a bank's text holds, and how a new
// download's rows are recalled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement/row_keys.h"
#include "statement/seen_memory.h"
#include "statement/text_escape.h"
#include "support/case_name.h"
#include "support/statement_rows.h"

namespace tally::test {
namespace {

using statement::Recall;
using statement::SeenRow;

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

TEST(SeenFile, RowsComeBackWhateverTheirTextsHold) {
  const std::vector<SeenRow> rows = {
      {"111", "id:A\tB\nC\\D\r\x1b[2J\x7f", day("2026-12-05"), -2000, 101},
      {"", "made:2026-12-05|0|0|text|1", day("2000-02-29"), 0, 0},
      {"acct\n2", "id:", day("2026-12-31"), 9223372036854775807, 125007}};
  const std::string text = statement::seenFileWith(std::nullopt, rows);
  // One header line and one line a row: nothing in a key can start a line of its own.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  EXPECT_TRUE(text.starts_with("tallymate statement.seen 1\n"));
  const statement::SeenFile read = statement::parseSeenFile(text);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.rows, rows);
  // Appending keeps what the file held.
  const std::string more = statement::seenFileWith(text, {{rows[0]}});
  EXPECT_TRUE(more.starts_with(text));
  EXPECT_EQ(statement::parseSeenFile(more).rows.size(), 4u);
}

TEST(SeenFile, AMissingOrEmptyFileIsAnEmptyMemory) {
  EXPECT_TRUE(statement::parseSeenFile(std::nullopt).rows.empty());
  EXPECT_TRUE(statement::parseSeenFile(std::string()).rows.empty());
}

struct DamagedCase {
  std::string name;
  std::string text;
  int line;
};

class SeenFileDamage : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(SeenFileDamage, IsRefusedWithItsLine) {
  const statement::SeenFile read = statement::parseSeenFile(GetParam().text);
  EXPECT_NE(read.error, "");
  EXPECT_EQ(read.errorLine, GetParam().line);
}

const std::string Header = "tallymate statement.seen 1\n";
const std::string Good = "111\tid:A\t2026-12-05\t-2000\t101\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, SeenFileDamage,
    ::testing::Values(
        DamagedCase{"NoHeader", Good, 1},
        DamagedCase{"CutShort", Header + Good + "111\tid:B\t2026-12-0", 3},
        DamagedCase{"FourFields", Header + "111\tid:A\t2026-12-05\t-2000\n", 2},
        DamagedCase{"ImpossibleDate", Header + "1\tid:A\t2026-02-30\t1\t1\n", 2},
        DamagedCase{"CentsNotANumber", Header + "1\tid:A\t2026-12-05\t1.5\t1\n", 2},
        DamagedCase{"UnknownEscape", Header + Good + "1\tid:\\q\t2026-12-05\t1\t1\n", 3},
        DamagedCase{"RawControlCharacter", Header + "1\tid:\x1b\t2026-12-05\t1\t1\n", 2},
        DamagedCase{"EmptyKey", Header + "1\t\t2026-12-05\t1\t1\n", 2}),
    CaseName{});

TEST(Escapes, ControlCharactersAreShownNotObeyed) {
  EXPECT_EQ(statement::escapeControls("A\x1b[31mB\x07\x7f\xc2\x9b"
                                      "C\xc3\xa9"),
            "A\\x1b[31mB\\x07\\x7f\\u009bC\xc3\xa9");
  EXPECT_EQ(statement::unescapeField(statement::escapeField("a\\tb\t")), "a\\tb\t");
  EXPECT_EQ(statement::unescapeField("\\x4"), std::nullopt);
}

std::vector<Recall> recalled(const std::vector<statement::RowRecall>& recalls) {
  std::vector<Recall> kinds;
  for (const auto& recall : recalls) {
    kinds.push_back(recall.recall);
  }
  return kinds;
}

TEST(Recall, KeyAndCentsSeenKeyWithOtherCentsReportedOtherAccountsApart) {
  const std::vector<SeenRow> memory = {{"111", "id:A", day("2026-12-05"), -2000, 101},
                                       {"111", "id:B", day("2026-12-05"), -3000, 102},
                                       {"222", "id:C", day("2026-12-05"), -4000, 103}};
  const auto rows = statementRows({{.cents = -2000, .id = "A"},
                                   {.cents = -3100, .id = "B"},
                                   {.cents = -4000, .id = "C"},
                                   {.cents = -5000, .id = "D"}});
  const auto keys = statement::rowKeys(rows);
  const auto recalls = statement::recallRows("111", rows, keys, memory);
  EXPECT_EQ(recalled(recalls),
            (std::vector<Recall>{Recall::Seen, Recall::OtherCents, Recall::New, Recall::New}));
  EXPECT_EQ(recalls[0].earlier->document, 101);
}

// A bank that gives a row a new id in a later download: the row of that day and amount that
// this download no longer names is the one, once; a second such row is new.
TEST(Recall, ARowWhoseIdTheBankChangedIsRecalledOnce) {
  const std::vector<SeenRow> memory = {{"111", "id:OLD", day("2026-12-05"), -2000, 120526}};
  const auto rows = statementRows({{.cents = -2000, .id = "NEW1"}, {.cents = -2000, .id = "NEW2"}});
  const auto recalls = statement::recallRows("111", rows, statement::rowKeys(rows), memory);
  EXPECT_EQ(recalled(recalls), (std::vector<Recall>{Recall::SeenUnderOtherKey, Recall::New}));
  // While this download still names the old id, a new id of that day is another row.
  const auto both = statementRows({{.cents = -2000, .id = "OLD"}, {.cents = -2000, .id = "NEW"}});
  EXPECT_EQ(recalled(statement::recallRows("111", both, statement::rowKeys(both), memory)),
            (std::vector<Recall>{Recall::Seen, Recall::New}));
}

}  // namespace
}  // namespace tally::test
