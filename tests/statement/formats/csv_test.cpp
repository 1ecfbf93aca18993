// CSV statements read by their rules: the shapes banks export (newest first, M/D/YYYY dates,
// debit and credit columns, a check column, a running balance, a trailing comma, semicolons
// with a comma decimal mark), RFC 4180 quoting, charsets; wrong rules named by their line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement/formats/reader.h"
#include "support/case_name.h"
#include "support/statement_text.h"

namespace {

using tally::statement::Format;
using tally::statement::readStatement;
using tally::statement::RulesFile;
using tally::test::accountText;
using tally::test::readError;
using tally::test::rowTexts;

// One statement read with one rules text. The rules and the contents go in, the row texts and the
// account text come out, so a case covers the whole way from the directives to the ordered rows.
struct CsvCase {
  std::string name;
  // One directive to a line; a line that starts with # is a comment. The directives have no fixed
  // order: the semicolon case puts skip after fields and date-format.
  std::string rules;
  // Raw bytes, not always UTF-8: two cases hold \xE9, which must come out in the rows as the UTF-8
  // pair \xC3\xA9.
  std::string contents;
  std::vector<std::string> rows;
  // Ends in the closing balance and the date of its row, or in "closing none" where the rules name
  // no balance column. The leading space is part of the compared text.
  std::string account;
};

class CsvStatements : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvStatements, GiveTheirRows) {
  const CsvCase& c = GetParam();
  const RulesFile rules{"bank.csv.rules", c.rules};
  const auto file = readStatement("bank.csv", c.contents, &rules);
  // The format is found from the contents, so this also catches a sample that another format's
  // detection would claim.
  EXPECT_EQ(file.format, Format::Csv);
  // An ASSERT, because the lines below index accounts[0], which must not be reached with an empty
  // list.
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0]), c.rows);
  EXPECT_EQ(accountText(file.accounts[0]), c.account);
}

INSTANTIATE_TEST_SUITE_P(
    Statement, CsvStatements,
    ::testing::Values(
        CsvCase{"newest_first_us_dates_debit_credit_check_balance",
                "# the bank's export\nskip 1\n"
                "fields date, description, amount-out, amount-in, check, balance\n"
                "date-format %-m/%-d/%Y\nnewest-first\n",
                "Date,Description,Debit,Credit,Check,Balance\r\n"
                "1/6/2024,\"PAYROLL, ACME\",,\"1,200.00\",,\"1,954.90\"\r\n"
                "1/5/2024,CHECK 101,45.10,,101,754.90\r\n"
                "1/5/2024,ATM,20.00,,,800.00\r\n"
                "1/4/2024,\"The \"\"Shop\"\"\",$5.00,,,820.00\r\n",
                {"L5 2024-01-04 -5.00 debit The \"Shop\"", "L4 2024-01-05 -20.00 debit ATM",
                 "L3 2024-01-05 -45.10 check 101 CHECK 101",
                 "L2 2024-01-06 1200.00 credit PAYROLL, ACME"},
                " not said closing 1954.90 on 2024-01-06"},
        CsvCase{"semicolons_comma_decimal_mark_trailing_separator",
                "separator ;\ndecimal-mark ,\nfields date, _, description, amount, balance\n"
                "date-format %d.%m.%Y\nskip 1\n",
                "Buchung;Valuta;Text;Betrag;Saldo;\n"
                "02.01.2024;02.01.2024;Miete;-1.234,56 EUR;100,00;\n"
                "\n"
                "03.01.2024;03.01.2024;Gehalt;2.000,00;2.100,00;\n",
                {"L2 2024-01-02 -1234.56 debit Miete", "L4 2024-01-03 2000.00 credit Gehalt"},
                " not said closing 2100.00 on 2024-01-03"},
        CsvCase{"signed_amount_parentheses_ref_and_quoted_line_break",
                "separator TAB\nfields ref, date, description, description, amount\n",
                "R1\t2024-02-01\t\"Two\nlines\"\tmore\t(12.00)\n"
                "R2\t2024-02-02\tFee\t\t3.00-\n",
                {"L1 2024-02-01 -12.00 debit [R1] Two lines more",
                 "L3 2024-02-02 -3.00 debit [R2] Fee"},
                " not said closing none"},
        CsvCase{"windows_1252_without_encoding",
                "fields date, description, amount\n",
                "2024-03-01,Caf\xE9,-1.00\n",
                {"L1 2024-03-01 -1.00 debit Caf\xC3\xA9"},
                " not said closing none"},
        CsvCase{"encoding_by_iconv",
                "encoding ISO-8859-15\nfields date, description, amount\n",
                "2024-03-01,\xA4 Caf\xE9,-1.00\n",
                {"L1 2024-03-01 -1.00 debit \xE2\x82\xAC Caf\xC3\xA9"},
                " not said closing none"},
        CsvCase{"check_column_numbers_that_are_none",
                "separator |\nfields date, check, amount\n",
                "2024-03-01|0|-1.00\n2024-03-02|12345|-2.00\n2024-03-03|77|3.00\n",
                {"L1 2024-03-01 -1.00 debit {number \"0\" is no check number (1 to 9999)}",
                 "L2 2024-03-02 -2.00 debit {number \"12345\" is no check number (1 to 9999)}",
                 "L3 2024-03-03 3.00 credit {check number \"77\" given with money in}"},
                " not said closing none"}),
    tally::test::CaseName{});

// Without newest-first or oldest-first the order is found: the running balance where it
// follows from the amounts one way only, else the dates; the closing balance is the newest
// row's either way.
struct OrderCase {
  std::string name;
  std::string order;  // a directive, or empty
  std::string contents;
  // Oldest first again, so the L numbers show which way the file was taken: L3 before L1 means it
  // was read as newest first.
  std::vector<std::string> rows;
  std::string account;
  // Empty where a directive, the balances or the dates settle the order. A directive that goes
  // against the dates or the balances brings no warning.
  std::vector<std::string> warnings;
};

class CsvOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CsvOrder, IsFoundOrSaid) {
  const OrderCase& c = GetParam();
  const RulesFile rules{"bank.rules", "fields date, description, amount, balance\n" + c.order};
  const auto file = readStatement("bank.csv", c.contents, &rules);
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0]), c.rows);
  EXPECT_EQ(accountText(file.accounts[0]), c.account);
  // The whole list is compared, so a warning that is not expected fails the cases that expect
  // none.
  EXPECT_EQ(file.warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Statement, CsvOrder,
    ::testing::Values(
        OrderCase{"dates_that_run_backwards_without_balances",
                  "",
                  "2024-01-03,C,-3.00,\n2024-01-02,B,-2.00,\n2024-01-01,A,1.00,\n",
                  {"L3 2024-01-01 1.00 credit A", "L2 2024-01-02 -2.00 debit B",
                   "L1 2024-01-03 -3.00 debit C"},
                  " not said closing none",
                  {}},
        OrderCase{"one_day_newest_first_by_the_balance",
                  "",
                  "2024-01-05,A,-10.00,70.00\n2024-01-05,B,-20.00,80.00\n"
                  "2024-01-05,C,100.00,100.00\n",
                  {"L3 2024-01-05 100.00 credit C", "L2 2024-01-05 -20.00 debit B",
                   "L1 2024-01-05 -10.00 debit A"},
                  " not said closing 70.00 on 2024-01-05",
                  {}},
        OrderCase{"the_balance_outweighs_the_dates",
                  "",
                  "2024-01-03,A,100.00,100.00\n2024-01-02,B,-10.00,90.00\n",
                  {"L1 2024-01-03 100.00 credit A", "L2 2024-01-02 -10.00 debit B"},
                  " not said closing 90.00 on 2024-01-02",
                  {}},
        OrderCase{"a_balance_that_follows_neither_way_is_warned_of",
                  "",
                  "2024-01-03,C,-5.00,50.00\n2024-01-02,B,-5.00,10.00\n"
                  "2024-01-01,A,100.00,100.00\n",
                  {"L3 2024-01-01 100.00 credit A", "L2 2024-01-02 -5.00 debit B",
                   "L1 2024-01-03 -5.00 debit C"},
                  " not said closing 50.00 on 2024-01-03",
                  {"bank.csv, line 1: the balance column does not follow from the amounts, "
                   "whether the rows are read oldest or newest first; they are taken by their "
                   "dates, newest first"}},
        OrderCase{"oldest_first_said_outweighs_the_dates",
                  "oldest-first\n",
                  "2024-01-03,C,-3.00,7.00\n2024-01-02,B,-2.00,5.00\n",
                  {"L1 2024-01-03 -3.00 debit C", "L2 2024-01-02 -2.00 debit B"},
                  " not said closing 5.00 on 2024-01-02",
                  {}},
        OrderCase{"newest_first_said_outweighs_the_balance",
                  "newest-first\n",
                  "2024-01-01,A,1.00,1.00\n2024-01-01,B,2.00,3.00\n",
                  {"L2 2024-01-01 2.00 credit B", "L1 2024-01-01 1.00 credit A"},
                  " not said closing 1.00 on 2024-01-01",
                  {}}),
    tally::test::CaseName{});

// No rules are passed, so text that no other format claims cannot be read as CSV. The message
// names the default rules file, which is the statement's name with .rules added.
TEST(StatementCsv, WithoutRulesItIsRefused) {
  EXPECT_EQ(readError("bank.csv", "2024-01-01,x,1.00\n"),
            "bank.csv: not an OFX, QIF, CAMT.053 or MT940 statement, and no rules file "
            "bank.csv.rules to read it as CSV (--rules names one)");
}

struct RulesRefusal {
  std::string name;
  std::string rules;
  // Empty where the fault lies in the rules. Those cases also fix an order: the rules are refused
  // first, since an empty file with good rules is reported as empty instead.
  std::string contents;
  // The full message, compared exactly. It blames bank.rules or bank.csv, with the line where
  // there is one to point to; a missing fields line has none.
  std::string error;
};

class CsvRefusals : public ::testing::TestWithParam<RulesRefusal> {};

TEST_P(CsvRefusals, NameTheFileAndLine) {
  const RulesFile rules{"bank.rules", GetParam().rules};
  EXPECT_EQ(readError("bank.csv", GetParam().contents, &rules), GetParam().error);
}

const std::string Fields = "fields date, description, amount\n";

INSTANTIATE_TEST_SUITE_P(
    Statement, CsvRefusals,
    ::testing::Values(
        RulesRefusal{"unknown_directive", "# hledger has more\n" + Fields + "include more\n", "",
                     "bank.rules, line 3: unknown directive \"include\""},
        RulesRefusal{"unknown_field", "fields date, payee, amount\n", "",
                     "bank.rules, line 1: fields: \"payee\" is not one of date, description, "
                     "amount, amount-in, amount-out, check (or code), balance, ref or _"},
        RulesRefusal{"field_twice", "fields date, amount, amount\n", "",
                     "bank.rules, line 1: fields: \"amount\" is named twice"},
        RulesRefusal{"no_amount_field", "fields date, description\n", "",
                     "bank.rules, line 1: fields: no column is the amount (amount, or amount-in "
                     "and amount-out)"},
        RulesRefusal{"no_fields", "skip 1\n", "", "bank.rules: no fields line names the columns"},
        RulesRefusal{"bad_separator", "separator :\n" + Fields, "",
                     "bank.rules, line 1: separator takes \",\", \";\", \"|\" or TAB, not \":\""},
        RulesRefusal{"bad_skip", "skip two\n" + Fields, "",
                     "bank.rules, line 1: skip takes a number of lines, not \"two\""},
        RulesRefusal{"bad_date_format", Fields + "date-format %Y-%j\n", "",
                     "bank.rules, line 2: date-format: %j is not one of %Y %y %m %d %b %-m %-d"},
        RulesRefusal{"date_format_without_day", Fields + "date-format %Y-%m\n", "",
                     "bank.rules, line 2: date-format needs a year (%Y or %y), a month (%m, %-m "
                     "or %b) and a day (%d or %-d)"},
        RulesRefusal{"bad_decimal_mark", Fields + "decimal-mark ;\n", "",
                     "bank.rules, line 2: decimal-mark takes \".\" or \",\", not \";\""},
        RulesRefusal{"unknown_encoding", Fields + "encoding NO-SUCH-CHARSET\n", "",
                     "bank.rules, line 2: encoding: \"NO-SUCH-CHARSET\" is no charset iconv "
                     "knows"},
        RulesRefusal{"bytes_not_in_the_encoding", "encoding UTF-8\n" + Fields,
                     "2024-01-01,a,1\n2024-01-02,\xFF,1\n",
                     "bank.csv, line 2: the text is not in the charset \"UTF-8\""},
        RulesRefusal{"date_not_in_format", Fields, "2024-01-01,a,1\n01/02/2024,b,1\n",
                     "bank.csv, line 2: date \"01/02/2024\" is no date of the format "
                     "\"%Y-%m-%d\""},
        RulesRefusal{"fraction_of_a_cent", Fields, "2024-01-01,a,1.001\n",
                     "bank.csv, line 1: amount \"1.001\" is not a whole number of cents"},
        RulesRefusal{"no_amount", Fields, "2024-01-01,a,\n",
                     "bank.csv, line 1: the line has no amount"},
        RulesRefusal{"short_line", Fields, "2024-01-01,a\n",
                     "bank.csv, line 1: the line has 2 fields, the rules name 3"},
        RulesRefusal{"quote_not_closed", Fields, "2024-01-01,\"a,1\n2024-01-02,b,1\n",
                     "bank.csv, line 1: a quoted field is not closed"},
        // A quote left open takes in the rest of the file: it is the fault named, though a
        // row before it is wrong too.
        RulesRefusal{"quote_not_closed_after_a_wrong_row", Fields,
                     "01/02/2024,a,1\n2024-01-02,\"b,1\n2024-01-03,c,1\n",
                     "bank.csv, line 2: a quoted field is not closed"},
        RulesRefusal{"line_counted_past_a_quoted_line_break", Fields,
                     "2024-01-01,\"two\nlines\",1\n2024-01-02,\"\"\"x\"\"\",y\n",
                     "bank.csv, line 3: amount \"y\" is not an amount"}),
    tally::test::CaseName{});

}  // namespace
