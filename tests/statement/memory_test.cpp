// The memory of applied statement rows: the keys that name rows from one download to the
// next, and how a new download's rows are recalled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement/row_keys.h"
#include "statement/seen_memory.h"
#include "statement/text_escape.h"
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

TEST(Escapes, ControlCharactersAreShownNotObeyed) {
  EXPECT_EQ(statement::escapeControls("A\x1b[31mB\x07\x7f\xc2\x9b"
                                      "C\xc3\xa9"),
            "A\\x1b[31mB\\x07\\x7f\\u009bC\xc3\xa9");
}

std::vector<Recall> recalled(const std::vector<statement::RowRecall>& recalls) {
  std::vector<Recall> kinds;
  for (const auto& recall : recalls) {
    kinds.push_back(recall.recall);
  }
  return kinds;
}

TEST(Recall, KeyAndCentsSeenKeyWithOtherCentsReportedOtherAccountsApart) {
  const std::vector<SeenRow> memory = {{"111", "id:A", day("2026-12-05"), -2000, 101, {}, {}, {}},
                                       {"111", "id:B", day("2026-12-05"), -3000, 102, {}, {}, {}},
                                       {"222", "id:C", day("2026-12-05"), -4000, 103, {}, {}, {}}};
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
  const std::vector<SeenRow> memory = {{"111", "id:OLD", day("2026-12-05"), -2000, 120526, {}, {}, {}}};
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
