// statement.seen written and read back whatever a bank's text holds, and refused with its
// line when it is damaged.
#include "files/applied_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/statement_rows.h"

namespace tally::test {
namespace {

TEST(AppliedRowsFile, RowsComeBackWhateverTheirTextsHold) {
  const std::vector<AppliedRow> rows = {
      {"111", "id:A\tB\nC\\D\r\x1b[2J\x7f", day("2026-12-05"), -2000, 101, {}, {}, {}},
      {"", "made:2026-12-05|0|0|text|1", day("2000-02-29"), 0, 0, {}, {}, {}},
      {"acct\n2", "id:", day("2026-12-31"), 9223372036854775807, 125007, {}, {}, {}}};
  const std::string text = appliedRowsWith(std::nullopt, rows);
  // One header line and one line a row: nothing in a key can start a line of its own.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  EXPECT_TRUE(text.starts_with("tallymate statement.seen 1\n"));
  const AppliedRowsFile read = parseAppliedRows(text);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.rows, rows);
  // Appending keeps what the file held.
  const std::string more = appliedRowsWith(text, {{rows[0]}});
  EXPECT_TRUE(more.starts_with(text));
  EXPECT_EQ(parseAppliedRows(more).rows.size(), 4u);
}

// A row names its document by number, amount, account code and the day of the apply; a line
// of five fields, written before, is read as it stands, and a file may hold both.
TEST(AppliedRowsFile, RowsNameTheirDocumentAndEarlierLinesAreStillRead) {
  const std::string earlier = "tallymate statement.seen 1\n111\tid:A\t2026-12-05\t-2000\t101\n";
  const AppliedRow named{"111", "id:B", day("2027-02-28"), -500, 125003,
                         500,   48,     day("2027-03-02")};
  const std::string text = appliedRowsWith(earlier, {{named}});
  EXPECT_EQ(text, earlier + "111\tid:B\t2027-02-28\t-500\t125003\t500\t48\t2027-03-02\n");
  const AppliedRowsFile read = parseAppliedRows(text);
  EXPECT_EQ(read.error, "");
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].document, 101);
  EXPECT_EQ(read.rows[0].accountCode, std::nullopt);
  EXPECT_EQ(read.rows[0].appliedOn, std::nullopt);
  EXPECT_EQ(read.rows[1], named);
}

// The bank's text of a row is kept, its control characters escaped, and a file of lines of
// five, eight and nine fields is read whole.
TEST(AppliedRowsFile, TheBanksTextIsKeptEscapedBesideEarlierLines) {
  const AppliedRow withText{"111",
                            "id:C",
                            day("2027-03-04"),
                            -4510,
                            30427,
                            4510,
                            49,
                            day("2027-03-05"),
                            std::string("POWER CO\tMEMO \x1b[2J\\")};
  const std::string earlier =
      "tallymate statement.seen 1\n111\tid:A\t2026-12-05\t-2000\t101\n"
      "111\tid:B\t2027-02-28\t-500\t125003\t500\t48\t2027-03-02\n";
  const std::string text = appliedRowsWith(earlier, {{withText}});
  EXPECT_EQ(text, earlier +
                      "111\tid:C\t2027-03-04\t-4510\t30427\t4510\t49\t2027-03-05\t"
                      "POWER CO\\tMEMO \\x1b[2J\\\\\n");
  const AppliedRowsFile read = parseAppliedRows(text);
  EXPECT_EQ(read.error, "");
  ASSERT_EQ(read.rows.size(), 3u);
  EXPECT_EQ(read.rows[0].text, std::nullopt);
  EXPECT_EQ(read.rows[1].text, std::nullopt);
  EXPECT_EQ(read.rows[2], withText);
}

// The text is cut to 120 characters, never inside a character of UTF-8.
TEST(AppliedRowsFile, TheBanksTextIsCutToWholeCharacters) {
  EXPECT_EQ(appliedRowText("ACME"), "ACME");
  const std::string long_(200, 'x');
  EXPECT_EQ(appliedRowText(long_), std::string(AppliedRowTextLength, 'x'));
  std::string accented;
  for (int at = 0; at < 130; ++at) {
    accented += "\xc3\xa9";
  }
  const std::string cut = appliedRowText(accented);
  EXPECT_EQ(cut.size(), 2 * AppliedRowTextLength);
  EXPECT_EQ(appliedRowText(std::string(119, 'x') + "\xc3\xa9z"),
            std::string(119, 'x') + "\xc3\xa9");
}

TEST(AppliedRowsFile, AMissingOrEmptyFileIsAnEmptyMemory) {
  EXPECT_TRUE(parseAppliedRows(std::nullopt).rows.empty());
  EXPECT_TRUE(parseAppliedRows(std::string()).rows.empty());
}

struct DamagedCase {
  std::string name;
  std::string text;
  int line;
};

class SeenFileDamage : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(SeenFileDamage, IsRefusedWithItsLine) {
  const AppliedRowsFile read = parseAppliedRows(GetParam().text);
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
        DamagedCase{"ATextNotEscapedAsWritten",
                    Header + "111\tid:A\t2026-12-05\t-2000\t101\t2000\t7\t2026-12-06\tA\\q\n", 2},
        DamagedCase{"TenFields",
                    Header + "111\tid:A\t2026-12-05\t-2000\t101\t2000\t7\t2026-12-06\tA\tB\n", 2},
        DamagedCase{"ImpossibleDate", Header + "1\tid:A\t2026-02-30\t1\t1\n", 2},
        DamagedCase{"CentsNotANumber", Header + "1\tid:A\t2026-12-05\t1.5\t1\n", 2},
        DamagedCase{"UnknownEscape", Header + Good + "1\tid:\\q\t2026-12-05\t1\t1\n", 3},
        DamagedCase{"RawControlCharacter", Header + "1\tid:\x1b\t2026-12-05\t1\t1\n", 2},
        DamagedCase{"EmptyKey", Header + "1\t\t2026-12-05\t1\t1\n", 2},
        DamagedCase{"SixFields", Header + "111\tid:A\t2026-12-05\t-2000\t101\t2000\n", 2},
        DamagedCase{"AppliedDayImpossible",
                    Header + "111\tid:A\t2026-12-05\t-2000\t101\t2000\t7\t2027-02-29\n", 2},
        DamagedCase{"AccountCodeNotANumber",
                    Header + "111\tid:A\t2026-12-05\t-2000\t101\t2000\tx\t2027-01-02\n", 2}),
    CaseName{});

TEST(AppliedRowsFile, FieldEscapesComeBackAndUnknownOnesAreRefused) {
  EXPECT_EQ(unescapeField(escapeField("a\\tb\t\x01")), "a\\tb\t\x01");
  EXPECT_EQ(escapeField("a\tb\n\x01"), "a\\tb\\n\\x01");
  EXPECT_EQ(unescapeField("\\x4"), std::nullopt);
  EXPECT_EQ(unescapeField("\\"), std::nullopt);
}

}  // namespace
}  // namespace tally::test
