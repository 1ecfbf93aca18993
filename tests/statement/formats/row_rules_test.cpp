// The `if` blocks of a rules file: which rows they match (a pattern of several `if` lines is
// any of them, & is all), what they make of them (fee, interest, debit, credit, left out), the
// same blocks for an OFX statement, hledger's other directives named as ignored, and wrong
// blocks named by their line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement/formats/reader.h"
#include "support/case_name.h"
#include "support/statement_text.h"

namespace {

using tally::statement::readStatement;
using tally::statement::RulesFile;
using tally::test::readError;
using tally::test::rowTexts;

// Five rows of one CSV file, each shown by the kind the rules give it.
const std::string Rows =
    "2024-01-02,MONTHLY SERVICE FEE,-12.00,\n"
    "2024-01-03,Returned Item Fee,-35.00,1234\n"
    "2024-01-04,DIVIDEND EARNED,0.42,\n"
    "2024-01-05,PENDING card purchase,-9.99,\n"
    "2024-01-06,Grocer,-20.00,\n";

struct BlockCase {
  std::string name;
  std::string blocks;
  // The expected text of the rows that are kept, in file order. A row left out has no text here,
  // and the L number of the rows after it does not move up: it stays the line in the CSV file.
  std::vector<std::string> rows;
};

class IfBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(IfBlocks, RuleTheRowsTheyMatch) {
  // The fourth column is the check number, which just the second row of Rows fills. That gives the
  // blocks one row whose kind would otherwise come from its number and not from its sign.
  const RulesFile rules{"bank.rules",
                        "fields date, description, amount, check\n" + GetParam().blocks};
  const auto file = readStatement("bank.csv", Rows, &rules);
  // An ASSERT and not an EXPECT, because the next line reads accounts[0] and must not run when no
  // account was found.
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0]), GetParam().rows);
}

// What the five rows are without a block: -12.00 is a debit although its text says fee, 0.42 is a
// credit, and 1234 makes the second row a check. The cases below pick unchanged rows out of this
// list by index, so its order must stay that of Rows.
const std::vector<std::string> Unruled = {
    "L1 2024-01-02 -12.00 debit MONTHLY SERVICE FEE",
    "L2 2024-01-03 -35.00 check 1234 Returned Item Fee",
    "L3 2024-01-04 0.42 credit DIVIDEND EARNED",
    "L4 2024-01-05 -9.99 debit PENDING card purchase",
    "L5 2024-01-06 -20.00 debit Grocer",
};

// Patterns match in either case and anywhere in the text unless anchored: "returned item fee"
// finds "Returned Item Fee". As a fee, that row no longer shows 1234. In the case of the later
// kind both blocks match it, first fee and then debit; debit wins, and with its number the row is
// check 1234 again, Unruled[1]. In the last case "skip 1" is not indented, so it is the CSV
// directive that passes over the first line of the file, and L1 is missing while Grocer is still a
// fee.
INSTANTIATE_TEST_SUITE_P(
    Statement, IfBlocks,
    ::testing::Values(
        BlockCase{"no_blocks", "", Unruled},
        BlockCase{
            "several_if_lines_are_any_and_a_fee_is_no_check",
            "if MONTHLY SERVICE FEE\nif returned item fee\n  kind fee\n"
            "if DIVIDEND\n\tkind interest\nif ^pending\n skip\n",
            {"L1 2024-01-02 -12.00 fee MONTHLY SERVICE FEE",
             "L2 2024-01-03 -35.00 fee Returned Item Fee",
             "L3 2024-01-04 0.42 interest DIVIDEND EARNED", "L5 2024-01-06 -20.00 debit Grocer"}},
        BlockCase{
            "a_bare_if_takes_one_pattern_a_line",
            "if\nservice fee\nitem fee\n  kind fee\n",
            {"L1 2024-01-02 -12.00 fee MONTHLY SERVICE FEE",
             "L2 2024-01-03 -35.00 fee Returned Item Fee", Unruled[2], Unruled[3], Unruled[4]}},
        BlockCase{"an_ampersand_line_must_match_as_well",
                  "if fee\n& ^monthly\n  kind fee\n",
                  {"L1 2024-01-02 -12.00 fee MONTHLY SERVICE FEE", Unruled[1], Unruled[2],
                   Unruled[3], Unruled[4]}},
        BlockCase{"extended_expressions_and_the_later_kind_counts",
                  "if (service|item) fe{2}$\n  kind fee\nif ^Ret+ur+n+e+d+\n  kind debit\n",
                  {"L1 2024-01-02 -12.00 fee MONTHLY SERVICE FEE", Unruled[1], Unruled[2],
                   Unruled[3], Unruled[4]}},
        BlockCase{"a_skipped_row_need_not_be_a_row",
                  "if PENDING\n  skip\n",
                  {Unruled[0], Unruled[1], Unruled[2], Unruled[4]}},
        BlockCase{"a_line_not_indented_ends_the_block",
                  "if Grocer\n  kind fee\nskip 1\n",
                  {Unruled[1], Unruled[2], Unruled[3], "L5 2024-01-06 -20.00 fee Grocer"}}),
    tally::test::CaseName{});

// The third transaction carries the file's own service charge code, SRVCHG, and has to come out as
// a debit because a block says so. The first two go the other way: plain DEBIT and CREDIT codes
// that the blocks turn into a fee and into interest.
TEST(IfBlocks, AFilesOwnFeeCodeIsTakenAwayByCreditOrDebit) {
  const std::string ofx =
      "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>1</BANKACCTFROM>"
      "<BANKTRANLIST>\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240102<TRNAMT>-12.00<FITID>A"
      "<NAME>MONTHLY SERVICE FEE</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240103<TRNAMT>0.42<FITID>B"
      "<NAME>SHARE DRAFT<MEMO>DIVIDEND EARNED</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>SRVCHG<DTPOSTED>20240104<TRNAMT>-3.00<FITID>C"
      "<NAME>ATM OWNER</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>PENDING<DTPOSTED>20240105<TRNAMT>-1.00<FITID>D"
      "<NAME>PENDING</STMTTRN>\n"
      "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
  // "dividend" stands in the memo of the second transaction and not in its name, so the row
  // becomes interest just if both are searched. "^PENDING$" has to match the whole text, which it
  // does because the fourth transaction has a name and no memo.
  const RulesFile rules{"ofx.rules",
                        "# the memo is matched too\nif SERVICE FEE\n  kind fee\n"
                        "if dividend\n  kind interest\nif ATM OWNER\n  kind debit\n"
                        "if ^PENDING$\n  skip\n"};
  const auto file = readStatement("bank.ofx", ofx, &rules);
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0]),
            (std::vector<std::string>{"L2 2024-01-02 -12.00 fee [A] MONTHLY SERVICE FEE",
                                      "L3 2024-01-03 0.42 interest [B] SHARE DRAFT / DIVIDEND "
                                      "EARNED",
                                      "L4 2024-01-04 -3.00 debit [C] ATM OWNER"}));
  // The row left out has PENDING as its transaction type, which is none of the OFX types. Leaving
  // it out must also leave no warning about it.
  EXPECT_TRUE(file.warnings.empty());
}

// Leaving rows out must not shift what belongs to the rows behind them, such as the line, the
// number, the memo and the note on a number that cannot be used.
TEST(IfBlocks, RowsLeftOutAnywhereLeaveTheOthersWholeAndInOrder) {
  // The first and a middle row are left out: the rows after them keep every field.
  const std::string qif =
      "!Type:Bank\n"
      "D01/02/2024\nT-1.00\nPPENDING A\n^\n"
      "D01/03/2024\nT-2.00\nN0\nPKEEP ONE\n^\n"
      "D01/04/2024\nT-3.00\nPPENDING B\n^\n"
      "D01/05/2024\nT-4.00\nN101\nPKEEP TWO\nMA MEMO\n^\n"
      "D01/06/2024\nT5.00\nPPENDING C\n^\n";
  const RulesFile rules{"qif.rules", "if ^PENDING\n  skip\n"};
  const auto file = readStatement("bank.qif", qif, &rules);
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0]),
            (std::vector<std::string>{
                "L6 2024-01-03 -2.00 debit KEEP ONE {number \"0\" is no check number (1 to 9999)}",
                "L15 2024-01-05 -4.00 check 101 KEEP TWO / A MEMO"}));
}

TEST(IfBlocks, HledgersOtherDirectivesAreNamedOnceAsIgnored) {
  // The trailing numbers are the lines that the warnings below must name; adding or removing a
  // line here moves them. The fields line names a fifth column, status, while the rows have four,
  // and the rows are still read.
  const RulesFile rules{"bank.rules",
                        "account1 assets:bank:checking\n"                     // 1
                        "currency $\n"                                        // 2
                        "fields date, description, amount, code, status\n"    // 3
                        "if Grocer\n  account2 expenses:food\n  comment x\n"  // 4-6
                        "if MONTHLY\n  account2 expenses:fees\n  kind fee\n"  // 7-9
                        "description %2\ndate2 %1\n"};                        // 10-11
  const auto file = readStatement("bank.csv", Rows, &rules);
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0])[0], "L1 2024-01-02 -12.00 fee MONTHLY SERVICE FEE");
  EXPECT_EQ(rowTexts(file.accounts[0])[1], Unruled[1]) << "code is the check number's column";
  const std::string ignored = " changes nothing here and is ignored";
  // The whole list is compared, so an additional warning, a repeated one or another order fails
  // the test. The order is that of the lines in the rules file.
  EXPECT_EQ(file.warnings, (std::vector<std::string>{
                               "bank.rules, line 1: hledger's \"account1\"" + ignored,
                               "bank.rules, line 2: hledger's \"currency\"" + ignored,
                               "bank.rules, line 3: hledger's \"status\"" + ignored,
                               "bank.rules, line 5: hledger's \"account2\"" + ignored,
                               "bank.rules, line 6: hledger's \"comment\"" + ignored,
                               "bank.rules, line 10: hledger's \"description\"" + ignored,
                               "bank.rules, line 11: hledger's \"date2\"" + ignored,
                           }));
}

struct BlockRefusal {
  std::string name;
  std::string rules;
  std::string error;
};

class IfBlockRefusals : public ::testing::TestWithParam<BlockRefusal> {};

TEST_P(IfBlockRefusals, NameTheRulesFileAndLine) {
  const RulesFile rules{"bank.rules", "fields date, description, amount\n" + GetParam().rules};
  // The regular expression library words its own reasons: only the start is the program's.
  const std::string error = readError("bank.csv", "2024-01-02,x,1.00\n", &rules);
  // Only as much of the error as the case spells out is compared. An error shorter than that, or
  // an empty one, comes out of substr shorter and fails.
  EXPECT_EQ(error.substr(0, GetParam().error.size()), GetParam().error) << error;
}

// Two patterns are refused for their size. In ((fee{10}){10}){100} the counts multiply: 10 times
// 10 times 100 is already 10000 for the last e alone, and the letters before it come on top.
// Nested pluses multiply without a written count, and so long a pattern is quoted cut off with
// "...". account3 is refused, whereas account2 in the test above is a directive of hledger's that
// is merely ignored.
INSTANTIATE_TEST_SUITE_P(
    Statement, IfBlockRefusals,
    ::testing::Values(
        BlockRefusal{"no_regular_expression", "if fee(\n  kind fee\n",
                     "bank.rules, line 2: \"fee(\" is no regular expression: "},
        BlockRefusal{"a_back_reference", "if (fee)\\1\n  kind fee\n",
                     "bank.rules, line 2: \"(fee)\\1\" has a back-reference (\\1), which a "
                     "pattern here cannot have"},
        BlockRefusal{"intervals_that_multiply", "if ((fee{10}){10}){100}\n  kind fee\n",
                     "bank.rules, line 2: \"((fee{10}){10}){100}\" repeats its parts to more "
                     "than 10000 in all"},
        BlockRefusal{"pluses_that_multiply",
                     "if ((((((((((((((a+)+)+)+)+)+)+)+)+)+)+)+)+)+)+\n  kind fee\n",
                     "bank.rules, line 2: \"((((((((((((((a+)+)+)+)+)+)+)+)+)+)+)+)+...\" "
                     "repeats its parts to more than 10000 in all"},
        BlockRefusal{"unknown_kind", "if fee\n  kind charge\n",
                     "bank.rules, line 3: kind takes fee, interest, debit or credit, not "
                     "\"charge\""},
        BlockRefusal{"unknown_directive_in_a_block", "if fee\n  account3 x\n",
                     "bank.rules, line 3: unknown directive \"account3\" in an if block"},
        BlockRefusal{"a_pattern_for_one_field", "if %description fee\n  kind fee\n",
                     "bank.rules, line 2: a pattern for one field (\"%description fee\") is not "
                     "read here: a pattern is matched against the row's text"},
        BlockRefusal{"an_ampersand_first", "if\n& fee\n  kind fee\n",
                     "bank.rules, line 3: a pattern with & has no pattern before it"},
        BlockRefusal{"skip_with_a_count", "if fee\n  skip 2\n",
                     "bank.rules, line 3: skip in an if block leaves out the row and takes no "
                     "number"}),
    tally::test::CaseName{});

TEST(IfBlocks, TheRulesOfAStatementOfAnotherFormatHoldOnlyIfBlocks) {
  const std::string qif = "!Type:Bank\nD1/5/2024\nT-1.00\nPFee\n^\n";
  const RulesFile rules{"q.rules", "if fee\n  kind fee\nnewest-first\n"};
  EXPECT_EQ(readError("bank.qif", qif, &rules),
            "q.rules, line 3: \"newest-first\" is a CSV directive: the rules of a QIF statement "
            "hold only if blocks");
}

}  // namespace
