// MT940 statements: one or many in a file, with or without SWIFT blocks; :61: lines with
// their entry dates across the turn of a year, reversals, codes and bank references; the day
// statements of one account read as one, with their balances checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement/formats/reader.h"
#include "support/case_name.h"
#include "support/statement_text.h"

namespace {

using tally::statement::Format;
using tally::statement::readStatement;
using tally::test::accountText;
using tally::test::readError;
using tally::test::rowTexts;

// The seven rows move the balance from 1000.00 to 2254.15: -45.10, -2.50, +0.75, +107.00, -1.00,
// +1200.00 and -5.00 make +1254.15. Change an amount and the closing balance has to change with
// it, or the test ends in a balance warning.
TEST(StatementMt940, StatementLinesGiveTheirRows) {
  const std::string contents =
      "{1:F01ABNANL2AXXXX0000000000}{2:O9401200240102ABNANL2AXXXX00000000002401021200N}{4:\r\n"
      ":20:STMT1\r\n"                               // 2
      ":25:NL91ABNA0417164300\r\n"                  // 3
      ":28C:1/1\r\n"                                // 4
      ":60F:C231229EUR1000,00\r\n"                  // 5
      ":61:2312290102D45,10NCHK0101//BANKREF1\r\n"  // 6: booked Jan 2 2024
      ":86:CHECK 101\r\n"                           // 7
      ":61:2401020102D2,50NCHGNONREF//B2\r\n"       // 8
      ":86:ACCOUNT FEE\r\n"                         // 9
      ":61:240102C,75NINTNONREF//NONREF\r\n"        // 10
      ":61:240102RD107,NTRFNONREF\r\n"              // 11: a debit taken back: money in
      ":86:REFUND\r\nSECOND LINE\r\n"               // 12-13
      ":61:240102RC1,00NTRFNONREF\r\n"              // 14: a credit taken back
      ":61:2401030102C1200,00NTRF0123456789ABCDEF  ACME PAYROLL\r\n"  // 15
      ":61:240103D5,NCHKABC//X9\r\n"                                  // 16
      ":62F:C240103EUR2254,15\r\n"                                    // 17
      "-}\r\n";
  // No rules are passed, as only a CSV is read with them.
  const auto file = readStatement("bank.sta", contents, nullptr);
  EXPECT_EQ(file.format, Format::Mt940);
  ASSERT_EQ(file.accounts.size(), 1U);
  // MT940 tags here give no account kind, so it prints as "not said"; the closing balance and its
  // day come from :62F:.
  EXPECT_EQ(accountText(file.accounts[0]),
            "NL91ABNA0417164300 not said closing 2254.15 on 2024-01-03");
  EXPECT_EQ(rowTexts(file.accounts[0]),
            (std::vector<std::string>{
                "L6 2024-01-02 -45.10 check 101 [BANKREF1] CHECK 101",
                "L8 2024-01-02 -2.50 fee [B2] ACCOUNT FEE",
                "L10 2024-01-02 0.75 interest",
                "L11 2024-01-02 107.00 credit REFUND SECOND LINE",
                "L14 2024-01-02 -1.00 debit",
                "L15 2024-01-02 1200.00 credit ACME PAYROLL",
                "L16 2024-01-03 -5.00 debit [X9] {number \"ABC\" is no check number (1 to 9999)}",
            }));
  // The streamed element is only evaluated when the expectation fails, so an empty list is never
  // indexed.
  EXPECT_TRUE(file.warnings.empty()) << file.warnings[0];
}

// An entry date holds month and day only, so its year comes from the value date. 240101 with 1231
// is the day before, 2023-12-31, and not the end of 2024; the opposite turn, 231229 with 0102,
// goes forward a year. The closing balance is marked D because 0.00 less 1.00 is below zero.
TEST(StatementMt940, EntryDateRollsBackAcrossTheTurnOfAYear) {
  const auto file = readStatement("bank.sta",
                                  ":20:A\n:25:1\n:60F:C240101EUR0,\n"
                                  ":61:2401011231D1,NTRFNONREF\n:62F:D240101EUR1,\n",
                                  nullptr);
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0]), std::vector<std::string>{"L4 2023-12-31 -1.00 debit"});
}

TEST(StatementMt940, DayStatementsOfOneAccountAreOneAndEachIsChecked) {
  const std::string contents =
      ":940:\n"
      ":20:D1\n:25:111\n:28:1\n:60F:C240101EUR000000000100,00\n"      // 2-5
      ":61:240102D10,00NTRFNONREF\n:86:SHOP\n:62F:C240102EUR90,00\n"  // 6-8
      "\n"
      ":20:D2\n:25:222\n:60F:C240101EUR5,00\n:62F:C240101EUR5,00\n-\n"  // 10-14
      ":20:D3\n:25:111\n:28:2\n:60M:C240102EUR90,00\n"                  // 15-18
      ":61:240103D1,00NTRFNONREF\n:62M:C240103EUR80,00\n"               // 19-20
      ":86:STATEMENT TEXT, NOT A ROW'S\n-XXX\n";
  const auto file = readStatement("bank.sta", contents, nullptr);
  ASSERT_EQ(file.accounts.size(), 2U);
  // The joined account closes with the balance of its last statement, here an intermediate :62M:,
  // and keeps the place of its first one in the list.
  EXPECT_EQ(accountText(file.accounts[0]), "111 not said closing 80.00 on 2024-01-03");
  EXPECT_EQ(rowTexts(file.accounts[0]), (std::vector<std::string>{"L6 2024-01-02 -10.00 debit SHOP",
                                                                  "L19 2024-01-03 -1.00 debit"}));
  EXPECT_EQ(accountText(file.accounts[1]), "222 not said closing 5.00 on 2024-01-01");
  // One warning and no more: each statement is checked from its own opening balance over its own
  // rows.
  ASSERT_EQ(file.warnings.size(), 1U);
  // The warning points at the statement's first line and calls it "2" after its :28: number,
  // although its :20: says D3.
  EXPECT_EQ(file.warnings[0],
            "bank.sta, line 15: statement \"2\" of account \"111\": the opening balance 90.00 and "
            "the rows (-1.00) do not come to the closing balance 80.00");
}

// Banks that write blanks into the transaction type, or leave type and reference out before
// the "//": the row is read from what stands where the format puts it, with a note.
TEST(StatementMt940, BentStatementLinesAreReadFromDateMarkAndAmount) {
  // The closing balance proves the amounts were read whole: 0.00 - 12.50 - 1.00 + 220000.00 =
  // 219986.50. In the last row a letter N stands between the mark C and the amount and is passed
  // over.
  const auto file = readStatement("bank.sta",
                                  ":20:A\n:25:1\n:60F:C231230EUR0,\n"         // 1-3
                                  ":61:2312310102D12,50S   XREF\n:86:CARD\n"  // 4-5
                                  ":61:240102D1,00NIT NONREF\n"               // 6
                                  ":61:240102CN220000,00//19239782213\n"      // 7
                                  ":62F:C240102EUR219986,50\n",               // 8
                                  nullptr);
  ASSERT_EQ(file.accounts.size(), 1U);
  const std::string read = ": the :61: line is read from its date, mark and amount";
  EXPECT_EQ(rowTexts(file.accounts[0]),
            (std::vector<std::string>{
                "L4 2024-01-02 -12.50 debit CARD {no transaction type the format knows (\"S   "
                "XREF\")" +
                    read + "}",
                "L6 2024-01-02 -1.00 debit {no transaction type the format knows (\"NIT "
                "NONREF\")" +
                    read + "}",
                "L7 2024-01-02 220000.00 credit [19239782213] {no transaction type the format "
                "knows" +
                    read + "}",
            }));
  // What was odd about a row is told in that row's note, so the file's own warnings stay empty.
  EXPECT_TRUE(file.warnings.empty()) << file.warnings[0];
}

struct Mt940Refusal {
  // Not read by the test body. Keep it to letters, digits and underscores and different from the
  // other cases, as GoogleTest needs for a test name.
  std::string name;
  std::string lines;  // after ":20:A\n:25:1\n"
  std::string error;
};

class Mt940Refusals : public ::testing::TestWithParam<Mt940Refusal> {};

// The whole message is compared, so a change of wording in the reader has to be followed here.
TEST_P(Mt940Refusals, NameTheFileAndLine) {
  EXPECT_EQ(readError("bank.sta", ":20:A\n:25:1\n" + GetParam().lines), GetParam().error);
}

// An entry date can fail on its own (month 13) or only with its year: 0229 is refused because 2023
// has no February 29. A repeated tag is reported at the second one, with the line of the first in
// the text. After the amount, "/NTRF" or nothing at all is refused, whereas other odd text is read
// with a note in the test above. The balance date is the six characters after the mark, hence
// "2401EU". A file cut short is reported at its last line.
INSTANTIATE_TEST_SUITE_P(
    Statement, Mt940Refusals,
    ::testing::Values(
        Mt940Refusal{"impossible_value_date", ":61:240230D1,NTRFNONREF\n:62F:C240101EUR1,\n",
                     "bank.sta, line 3: :61: does not start with a value date YYMMDD"},
        Mt940Refusal{"impossible_entry_date", ":61:2401011301D1,NTRFNONREF\n:62F:C240101EUR1,\n",
                     "bank.sta, line 3: :61: entry date \"1301\" is no date"},
        Mt940Refusal{"entry_date_of_no_day_in_its_year",
                     ":61:2302280229D1,NTRFNONREF\n:62F:C230228EUR1,\n",
                     "bank.sta, line 3: :61: entry date \"0229\" is no date in 2023"},
        Mt940Refusal{"a_second_account_after_a_statement_line",
                     ":61:240101D1,NTRFNONREF\n:86:TEXT\n:25:999\n:62F:C240101EUR1,\n",
                     "bank.sta, line 5: a second :25: in the statement \"A\" (the first is on "
                     "line 2): the file is damaged"},
        Mt940Refusal{"a_second_closing_balance",
                     ":60F:C240101EUR1,\n:62F:C240101EUR1,\n:62M:C240101EUR1,\n",
                     "bank.sta, line 5: a second :62M: in the statement \"A\" (the first is on "
                     "line 4): the file is damaged"},
        Mt940Refusal{"a_type_that_is_no_type", ":61:240101D1,00/NTRF\n:62F:C240101EUR1,\n",
                     "bank.sta, line 3: :61: has no transaction type (such as NTRF) after the "
                     "amount"},
        Mt940Refusal{"no_mark", ":61:240101X1,NTRFNONREF\n:62F:C240101EUR1,\n",
                     "bank.sta, line 3: :61: has no mark C, D, RC or RD"},
        Mt940Refusal{"fraction_of_a_cent", ":61:240101D1,001NTRFNONREF\n:62F:C240101EUR1,\n",
                     "bank.sta, line 3: :61: amount \"1,001\" is not a whole number of cents"},
        Mt940Refusal{"no_type", ":61:240101D1,00\n:62F:C240101EUR1,\n",
                     "bank.sta, line 3: :61: has no transaction type (such as NTRF) after the "
                     "amount"},
        Mt940Refusal{"bad_balance", ":60F:C2401EUR1,00\n:62F:C240101EUR1,\n",
                     "bank.sta, line 3: :60F: \"2401EU\" is no date"},
        // A field runs on over lines; the message quoting it stays on its one line.
        Mt940Refusal{"balance_run_on_over_two_lines", ":62F:C240101EUR1,0\n0\x1b[2J\n",
                     "bank.sta, line 3: :62F: amount \"1,0\\x0a0\\x1b[2J\" is not an amount"},
        Mt940Refusal{"huge_balance", ":62F:C240101EUR99999999999999999999,\n",
                     "bank.sta, line 3: :62F: amount \"99999999999999999999,\" is too large"},
        Mt940Refusal{"cut_short", ":60F:C240101EUR1,\n:61:240101D1,NTRFNONREF\n",
                     "bank.sta, line 4: the statement \"A\" has no closing balance (:62F:): the "
                     "file is cut short"}),
    tally::test::CaseName{});

TEST(StatementMt940, AStatementWithoutAccountIsRefused) {
  EXPECT_EQ(readError("bank.sta",
                      ":20:A\n:25:1\n:62F:C240101EUR1,\n-\n:20:B\n:28C:1\n"
                      ":61:240101D1,NTRFNONREF\n:62F:C240101EUR1,\n"),
            "bank.sta, line 5: the statement has no account (:25:)");
}

}  // namespace
