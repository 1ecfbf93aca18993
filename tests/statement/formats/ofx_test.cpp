// OFX 1 (SGML, closing tags all, some or none) and OFX 2 (XML) statements: rows in exact cents
// with their kinds, check numbers, bank ids and texts; accounts and their ledger balances.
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

const std::string Header =
    "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nCHARSET:1252\nENCODING:USASCII\n\n";

// A bank statement around the given transactions (one per line from line 5 on).
std::string sgml(const std::string& transactions, const std::string& ledger =
                                                      "<LEDGERBAL><BALAMT>500.00<DTASOF>20240131"
                                                      "</LEDGERBAL>\n") {
  return "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD\n"
         "<BANKACCTFROM><BANKID>111<ACCTID>9876<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
         "<BANKTRANLIST><DTSTART>20240101<DTEND>20240131\n" +
         transactions + "</BANKTRANLIST>\n" + ledger +
         "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// Keeps what stands before the first place the mark occurs. A mark that does not occur makes find
// return npos, and the whole text comes back uncut, so a case must use a mark its text holds.
std::string cutBefore(const std::string& text, const std::string& mark) {
  return text.substr(0, text.find(mark));
}

struct OfxCase {
  // Becomes useful only as a test name: letters, digits and underscores, and no two alike in the
  // suite.
  std::string name;
  std::string contents;
  // One text per expected row, in file order; the note on a row, where it has one, is part of the
  // text.
  std::vector<std::string> rows;
  // Matches the account and the default ledger that sgml() writes. A case with another ledger has
  // to give its own text, as the one with the empty ledger does.
  std::string account = "9876 checking closing 500.00 on 2024-01-31";
};

class OfxStatements : public ::testing::TestWithParam<OfxCase> {};

TEST_P(OfxStatements, GiveTheirRows) {
  const OfxCase& c = GetParam();
  const auto file = readStatement("bank.ofx", c.contents, nullptr);
  // Stops the test here when the count is wrong, since the lines below index the first account.
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0]), c.rows);
  EXPECT_EQ(accountText(file.accounts[0]), c.account);
  // Holds for the cases with odd check numbers too, because their notes belong to the rows.
  EXPECT_TRUE(file.warnings.empty());
}

// A check number counts from 1 to 9999 and only on money out: "0042" gives check 42, while 0 and
// 10000 leave a debit and 77 on +4.00 leaves a credit, each with a note. The account inside
// BANKACCTTO must not replace 9876. A file without a single closing tag is whole, and there the
// next STMTTRN ends the row before it. The UTF-8 bytes stay as they are despite the header's 1252,
// but a lone \xE9 is converted. In CDATA, "<STORE>" is text, and a STMTTRN in a comment is no row.
INSTANTIATE_TEST_SUITE_P(
    Statement, OfxStatements,
    ::testing::Values(
        OfxCase{"no_closing_tags_on_elements",
                sgml("<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20240105120000.000[-5:EST]<TRNAMT>-45.10"
                     "<FITID>A1<CHECKNUM>101<NAME>CHECK 101</STMTTRN>\n"
                     "<STMTTRN><TRNTYPE>DEP<DTPOSTED>20240106<TRNAMT>1200.00<FITID>A2"
                     "<NAME>PAYROLL<MEMO>ACME INC</STMTTRN>\n"),
                {"L4 2024-01-05 -45.10 check 101 [A1] CHECK 101",
                 "L5 2024-01-06 1200.00 credit [A2] PAYROLL / ACME INC"}},
        OfxCase{"every_tag_closed",
                sgml("<STMTTRN><TRNTYPE>FEE</TRNTYPE><DTPOSTED>20240131</DTPOSTED>"
                     "<TRNAMT>-5.00</TRNAMT><FITID>F1</FITID><NAME>MONTHLY FEE</NAME></STMTTRN>\n"
                     "<STMTTRN><TRNTYPE>INT</TRNTYPE><DTPOSTED>20240131</DTPOSTED>"
                     "<TRNAMT>0.42</TRNAMT><FITID>I1</FITID><NAME>INTEREST</NAME></STMTTRN>\n"),
                {"L4 2024-01-31 -5.00 fee [F1] MONTHLY FEE",
                 "L5 2024-01-31 0.42 interest [I1] INTEREST"}},
        OfxCase{"no_closing_tags_at_all",
                "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>9876"
                "<ACCTTYPE>CHECKING\n<BANKTRANLIST>\n"
                "<STMTTRN><TRNTYPE>SRVCHG<DTPOSTED>20240131<TRNAMT>-3,50<FITID>S1\n"
                "<STMTTRN><TRNTYPE>DIV<DTPOSTED>20240131<TRNAMT>1,25<FITID>D1\n"
                "<LEDGERBAL><BALAMT>500.00<DTASOF>20240131\n",
                {"L3 2024-01-31 -3.50 fee [S1]", "L4 2024-01-31 1.25 interest [D1]"}},
        OfxCase{"check_numbers_out_of_range_and_on_money_in",
                sgml("<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20240105<TRNAMT>-1.00<FITID>C0"
                     "<CHECKNUM>0</STMTTRN>\n"
                     "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20240105<TRNAMT>-2.00<FITID>C1"
                     "<CHECKNUM>10000</STMTTRN>\n"
                     "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20240105<TRNAMT>-3.00<FITID>C2"
                     "<CHECKNUM>0042</STMTTRN>\n"
                     "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240105<TRNAMT>4.00<FITID>C3"
                     "<CHECKNUM>77</STMTTRN>\n"),
                {"L4 2024-01-05 -1.00 debit [C0] {number \"0\" is no check number (1 to 9999)}",
                 "L5 2024-01-05 -2.00 debit [C1] {number \"10000\" is no check number (1 to "
                 "9999)}",
                 "L6 2024-01-05 -3.00 check 42 [C2]",
                 "L7 2024-01-05 4.00 credit [C3] {check number \"77\" given with money in}"}},
        OfxCase{"transfer_target_and_payee_aggregate",
                sgml("<STMTTRN><TRNTYPE>XFER<DTPOSTED>20240110<TRNAMT>-20.00<FITID>X1"
                     "<PAYEE><NAME>LANDLORD<ADDR1>1 MAIN ST</PAYEE>"
                     "<BANKACCTTO><BANKID>222<ACCTID>OTHER<ACCTTYPE>SAVINGS</BANKACCTTO>"
                     "</STMTTRN>\n"),
                {"L4 2024-01-10 -20.00 debit [X1] LANDLORD"}},
        OfxCase{"empty_elements_and_empty_ledger",
                sgml("<STMTTRN><TRNTYPE>Credit</TRNTYPE><DTPOSTED>20240107</DTPOSTED>"
                     "<TRNAMT>12.34</TRNAMT><FITID></FITID><NAME></NAME><CHECKNUM></CHECKNUM>"
                     "<MEMO>Transfer</MEMO></STMTTRN>\n",
                     "<LEDGERBAL><BALAMT></BALAMT><DTASOF></DTASOF></LEDGERBAL>\n"),
                {"L4 2024-01-07 12.34 credit Transfer"},
                "9876 checking closing none"},
        OfxCase{"tags_in_lower_case_and_an_empty_element_before_a_tag",
                sgml("<stmttrn><trntype>check<dtposted>20240105<trnamt>-45.10<fitid>A1"
                     "<memo><CheckNum>101<name>Check 101</stmttrn>\n"),
                {"L4 2024-01-05 -45.10 check 101 [A1] Check 101"}},
        OfxCase{"entities_and_charset_header_not_trusted",
                Header + sgml("<STMTTRN><TRNTYPE>POS<DTPOSTED>20240108<TRNAMT>-9.99<FITID>E1"
                              "<NAME>AT&amp;T &lt;WIRELESS&gt; Caf\xC3\xA9</STMTTRN>\n"),
                {"L10 2024-01-08 -9.99 debit [E1] AT&T <WIRELESS> Caf\xC3\xA9"}},
        OfxCase{"windows_1252_bytes",
                Header + sgml("<STMTTRN><TRNTYPE>POS<DTPOSTED>20240108<TRNAMT>-9.99<FITID>E1"
                              "<NAME>Caf\xE9 \x80 AT&T</STMTTRN>\n"),
                {"L10 2024-01-08 -9.99 debit [E1] Caf\xC3\xA9 \xE2\x82\xAC AT&T"}},
        OfxCase{
            "ofx2_xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\r\n"
            "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>\r\n"
            "<BANKACCTFROM><ACCTID>9876</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\r\n"
            "<BANKTRANLIST>\r\n"
            "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240115</DTPOSTED>"
            "<TRNAMT>-16.85</TRNAMT><FITID>1</FITID>"
            "<NAME><![CDATA[ALDI <STORE> & CO]]></NAME></STMTTRN>\r\n"
            "<!-- a comment <STMTTRN> -->\r\n"
            "</BANKTRANLIST><LEDGERBAL><BALAMT>500.00</BALAMT><DTASOF>20240131</DTASOF>"
            "</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n",
            {"L6 2024-01-15 -16.85 debit [1] ALDI <STORE> & CO"}}),
    tally::test::CaseName{});

// The file name "a" has no extension, so nothing but the contents can decide.
TEST(StatementOfx, FormatsAreFoundFromTheContents) {
  EXPECT_EQ(readStatement("a", Header + sgml(""), nullptr).format, Format::Ofx1);
  // Neither the OFXHEADER block nor a start on the first line is needed for OFX 1.
  EXPECT_EQ(readStatement("a", "\n\n" + sgml(""), nullptr).format, Format::Ofx1);
  // The XML declaration alone makes it OFX 2, even with a body whose elements are left open.
  EXPECT_EQ(readStatement("a", "<?xml version=\"1.0\"?>\n" + sgml(""), nullptr).format,
            Format::Ofx2);
}

// Three statements in one file, one on each line. The savings account has neither rows nor a
// ledger balance and still has to be listed. The card account has no ACCTTYPE, so its kind must
// come from the credit card elements around it.
TEST(StatementOfx, EveryAccountWithItsKind) {
  const std::string contents =
      "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>SAV1<ACCTTYPE>SAVINGS"
      "</BANKACCTFROM><BANKTRANLIST></BANKTRANLIST></STMTRS></STMTTRNRS>\n"
      "<STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>CHK1<ACCTTYPE>CHECKING</BANKACCTFROM>"
      "<BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240102<TRNAMT>-1.00<FITID>B"
      "</STMTTRN></BANKTRANLIST><LEDGERBAL><BALAMT>7<DTASOF>20240102</LEDGERBAL>"
      "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\n"
      "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS><CCACCTFROM><ACCTID>4111</CCACCTFROM>"
      "<BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240103<TRNAMT>-2.00<FITID>C"
      "</STMTTRN></BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\n";
  const auto file = readStatement("bank.qfx", contents, nullptr);
  ASSERT_EQ(file.accounts.size(), 3U);
  EXPECT_EQ(accountText(file.accounts[0]), "SAV1 a savings account closing none");
  // A whole number is a valid balance: "7" is read as 7.00.
  EXPECT_EQ(accountText(file.accounts[1]), "CHK1 checking closing 7.00 on 2024-01-02");
  EXPECT_EQ(accountText(file.accounts[2]), "4111 a credit-card account closing none");
  // The row of the third statement must land in the third account and not in the one before it.
  EXPECT_EQ(rowTexts(file.accounts[2]), std::vector<std::string>{"L3 2024-01-03 -2.00 debit [C]"});
}

struct RefusalCase {
  std::string name;
  // The whole file as it stands, with nothing put before it, so line numbers count from its own
  // first line.
  std::string contents;
  std::string error;
};

class OfxRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OfxRefusals, NameTheFileAndLine) {
  EXPECT_EQ(readError("bank.ofx", GetParam().contents), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Statement, OfxRefusals,
    ::testing::Values(
        RefusalCase{"no_posting_date",
                    sgml("<STMTTRN><TRNTYPE>OTHER<TRNAMT>-80.00<FITID>1</STMTTRN>\n"),
                    "bank.ofx, line 4: the transaction has no DTPOSTED"},
        RefusalCase{"empty_posting_date",
                    sgml("<STMTTRN><TRNTYPE>OTHER\n<DTPOSTED></DTPOSTED><TRNAMT>1<FITID>1"
                         "</STMTTRN>\n"),
                    "bank.ofx, line 5: DTPOSTED \"\" is no date"},
        RefusalCase{"impossible_date",
                    sgml("<STMTTRN><DTPOSTED>20120231<TRNAMT>1<FITID>1</STMTTRN>\n"),
                    "bank.ofx, line 4: DTPOSTED \"20120231\" is no date"},
        RefusalCase{"no_amount", sgml("<STMTTRN><DTPOSTED>20120201<FITID>1</STMTTRN>\n"),
                    "bank.ofx, line 4: the transaction has no TRNAMT"},
        RefusalCase{"dollar_amount",
                    sgml("<STMTTRN><DTPOSTED>20120201\n<TRNAMT>$120<FITID>1</STMTTRN>\n"),
                    "bank.ofx, line 5: TRNAMT: amount \"$120\" is not an amount"},
        RefusalCase{"fraction_of_a_cent",
                    sgml("<STMTTRN><DTPOSTED>20120201<TRNAMT>-0.005<FITID>1</STMTTRN>\n"),
                    "bank.ofx, line 4: TRNAMT: amount \"-0.005\" is not a whole number of cents"},
        RefusalCase{"blank_ledger_amount",
                    sgml("",
                         "<LEDGERBAL><BALAMT> </BALAMT><DTASOF>20110614</DTASOF>"
                         "</LEDGERBAL>\n"),
                    "bank.ofx, line 5: LEDGERBAL BALAMT: amount \"\" is empty"},
        RefusalCase{"cut_short",
                    cutBefore(sgml("<STMTTRN><DTPOSTED>20120201<TRNAMT>1<FITID>1</STMTTRN>\n"),
                              "</BANKTRANLIST>"),
                    "bank.ofx, line 5: the file ends before </OFX>: it is cut short"},
        // Cut before any closing tag, and before a row or a balance: nothing of it was read.
        RefusalCase{"cut_before_anything", "<OFX><STMTRS><BANKACCTFROM><BANKID>1<ACCTID>12",
                    "bank.ofx, line 1: the file ends before </OFX>: it is cut short"},
        // Cut after the sign-on, before the statement began.
        RefusalCase{"cut_before_the_statement",
                    "<OFX><SIGNONMSGSRSV1><SONRS></SONRS></SIGNONMSGSRSV1>\n<BANKMSGSRSV1>",
                    "bank.ofx, line 2: the file ends before </OFX>: it is cut short"},
        RefusalCase{"cut_inside_a_tag", "<OFX><STMTRS><BANKTRANLIST><STMTTRN><TRNAM",
                    "bank.ofx, line 1: the tag <TRNAM> is not closed by \">\""},
        RefusalCase{"no_statement", "<OFX><SIGNONMSGSRSV1></SIGNONMSGSRSV1></OFX>",
                    "bank.ofx: the file holds no bank or credit card statement"}),
    tally::test::CaseName{});

}  // namespace
