// CAMT.053 statements of any version, with or without namespace prefixes: entries with their
// sign, booking date, references and bank transaction codes; several statements of one
// account read as one; balances that do not add up warned of.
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

// The amount carries no sign of its own; CRDT or DBIT in the sign argument gives it. The text is
// one line ending in a line break, and the line numbers expected further down count on that.
std::string balance(const std::string& code, const std::string& amount, const std::string& sign,
                    const std::string& date) {
  return "<Bal><Tp><CdOrPrtry><Cd>" + code + "</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">" + amount +
         "</Amt><CdtDbtInd>" + sign + "</CdtDbtInd><Dt><Dt>" + date + "</Dt></Dt></Bal>\n";
}

// The head takes one line, so the body starts on the line after <Stmt>, and </Stmt> follows on the
// line after a body that ends in a break.
std::string statement(const std::string& id, const std::string& iban, const std::string& body) {
  return "<Stmt><Id>" + id + "</Id><Acct><Id><IBAN>" + iban + "</IBAN></Id></Acct>\n" + body +
         "</Stmt>\n";
}

std::string document(const std::string& statements, const std::string& version = "02") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001." +
         version + "\"><BkToCstmrStmt>\n<GrpHdr><MsgId>M1</MsgId></GrpHdr>\n" + statements +
         "</BkToCstmrStmt></Document>\n";
}

// Each entry is one line. The first has a value date a day after its booking date, and the third
// has the reference NONREF, which must give way to its NtryRef.
const std::string Entries =
    // A cheque, by its number in the transaction details.
    "<Ntry><Amt Ccy=\"EUR\">45.10</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>"
    "<BookgDt><Dt>2024-01-05</Dt></BookgDt><ValDt><Dt>2024-01-06</Dt></ValDt>"
    "<AcctSvcrRef>REF-1</AcctSvcrRef>"
    "<NtryDtls><TxDtls><Refs><ChqNb>101</ChqNb></Refs>"
    "<RltdPties><Cdtr><Nm>Garage</Nm></Cdtr></RltdPties>"
    "<RmtInf><Ustrd>Repair</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n"
    // A charge, a date-time booking date, the entry reference as the id.
    "<Ntry><NtryRef>N-2</NtryRef><Amt Ccy=\"EUR\">2.50</Amt><CdtDbtInd>DBIT</CdtDbtInd>"
    "<Sts><Cd>BOOK</Cd></Sts><BookgDt><DtTm>2024-01-31T23:59:00+01:00</DtTm></BookgDt>"
    "<BkTxCd><Domn><Cd>ACMT</Cd><Fmly><Cd>MDOP</Cd><SubFmlyCd>CHRG</SubFmlyCd></Fmly></Domn>"
    "</BkTxCd><AddtlNtryInf>Account fee</AddtlNtryInf></Ntry>\n"
    // Interest, money in.
    "<Ntry><Amt Ccy=\"EUR\">0.40</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2024-01-31</Dt>"
    "</BookgDt><AcctSvcrRef>NONREF</AcctSvcrRef><NtryRef>N-3</NtryRef>"
    "<BkTxCd><Domn><Cd>ACMT</Cd><Fmly><Cd>MDOP</Cd><SubFmlyCd>INTR</SubFmlyCd></Fmly></Domn>"
    "</BkTxCd></Ntry>\n"
    // A transfer in, the debtor's name; a pending entry is not booked.
    "<Ntry><Amt Ccy=\"EUR\">1200</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2024-01-15</Dt>"
    "</BookgDt><NtryDtls><TxDtls><RltdPties><Dbtr><Pty><Nm>ACME &amp; Co</Nm></Pty></Dbtr>"
    "<Cdtr><Nm>Me</Nm></Cdtr></RltdPties></TxDtls></NtryDtls></Ntry>\n"
    "<Ntry><Amt Ccy=\"EUR\">9.99</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>PDNG</Sts>"
    "<BookgDt><Dt>2024-01-31</Dt></BookgDt></Ntry>\n";

const std::vector<std::string> EntryRows = {
    "L7 2024-01-05 -45.10 check 101 [REF-1] Garage / Repair",
    "L8 2024-01-31 -2.50 fee [N-2] Account fee",
    "L9 2024-01-31 0.40 interest [N-3]",
    "L10 2024-01-15 1200.00 credit ACME & Co",
};

TEST(StatementCamt, EntriesGiveTheirRows) {
  const std::string contents =
      document(statement("S1", "NL26VAYB8060476890",
                         balance("OPBD", "100.00", "CRDT", "2024-01-01") +
                             balance("CLBD", "1252.80", "CRDT", "2024-01-31") + Entries));
  const auto file = readStatement("bank.xml", contents, nullptr);
  EXPECT_EQ(file.format, Format::Camt053);
  ASSERT_EQ(file.accounts.size(), 1U);
  // "not said" is there because the account has no Tp element. The closing balance and its date
  // come from CLBD.
  EXPECT_EQ(accountText(file.accounts[0]),
            "NL26VAYB8060476890 not said closing 1252.80 on 2024-01-31");
  EXPECT_EQ(rowTexts(file.accounts[0]), EntryRows);
  // The sums agree: 100.00 - 45.10 - 2.50 + 0.40 + 1200.00 = 1252.80. Counting the pending 9.99
  // would break this and bring a warning.
  EXPECT_TRUE(file.warnings.empty());
}

TEST(StatementCamt, NamespacePrefixesAndLaterVersionsReadTheSame) {
  std::string prefixed =
      document(statement("S1", "NL26VAYB8060476890",
                         balance("OPBD", "100.00", "CRDT", "2024-01-01") +
                             balance("CLBD", "1252.80", "CRDT", "2024-01-31") + Entries),
               "08");
  // Every element gets the prefix "c:", declared on the document.
  std::string withPrefix;
  // Copies the text and puts "c:" after each tag opening. The XML declaration, "<?", is passed
  // over, since a prefix there would make it invalid.
  for (std::size_t i = 0; i < prefixed.size(); ++i) {
    withPrefix += prefixed[i];
    if (prefixed[i] == '<' && i + 1 < prefixed.size() && prefixed[i + 1] != '?') {
      // In an end tag the prefix belongs after the slash, so the slash is copied first and skipped
      // in the loop: "</Stmt>" becomes "</c:Stmt>".
      if (prefixed[i + 1] == '/') {
        withPrefix += '/';
        ++i;
      }
      withPrefix += "c:";
    }
  }
  const std::string declared = "xmlns=";
  // Without this the prefix would be undeclared. The attribute occurs once, on the Document
  // element.
  withPrefix.replace(withPrefix.find(declared), declared.size(), "xmlns:c=");
  const auto file = readStatement("bank.xml", withPrefix, nullptr);
  ASSERT_EQ(file.accounts.size(), 1U);
  // The line numbers in the rows match too, because prefixing adds no line breaks.
  EXPECT_EQ(rowTexts(file.accounts[0]), EntryRows);
}

TEST(StatementCamt, StatementsOfOneAccountAreOneAndTheNewestClosesIt) {
  // Both DE1 statements get this same entry, without an id, and both rows must stay: equal rows
  // from two statements are not merged.
  const std::string entry =
      "<Ntry><Amt>7.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2024-02-02</Dt></BookgDt>"
      "</Ntry>\n";
  // The newer S2 stands before S1, so the closing balance must be chosen by date and not by place
  // in the file. S3 has no opening balance, so there is nothing to check its closing one against.
  const std::string contents =
      document(statement("S2", "DE1",
                         balance("OPBD", "27.00", "CRDT", "2024-02-01") +
                             balance("CLBD", "20.00", "CRDT", "2024-02-02") + entry) +
               statement("S1", "DE1",
                         balance("OPBD", "18.15", "CRDT", "2024-01-01") +
                             balance("CLBD", "5.00", "DBIT", "2024-01-31") + entry) +
               statement("S3", "DE2", balance("CLBD", "1.00", "CRDT", "2024-01-31")));
  const auto file = readStatement("bank.xml", contents, nullptr);
  ASSERT_EQ(file.accounts.size(), 2U);
  EXPECT_EQ(accountText(file.accounts[0]), "DE1 not said closing 20.00 on 2024-02-02");
  EXPECT_EQ(file.accounts[0].rows.size(), 2U);
  EXPECT_EQ(accountText(file.accounts[1]), "DE2 not said closing 1.00 on 2024-01-31");
  // 18.15 - 7.00 is not -5.00.
  ASSERT_EQ(file.warnings.size(), 1U);
  EXPECT_EQ(file.warnings[0],
            "bank.xml, line 9: statement \"S1\": the opening balance 18.15 and the rows (-7.00) "
            "do not come to the closing balance -5.00");
}

struct CamtRefusal {
  std::string name;
  std::string contents;
  std::string error;
};

class CamtRefusals : public ::testing::TestWithParam<CamtRefusal> {};

TEST_P(CamtRefusals, NameTheFileAndLine) {
  // The full text is compared, so a case fails on a wrong line number as well as on wrong words.
  EXPECT_EQ(readError("bank.xml", GetParam().contents), GetParam().error);
}

// Gives the sign and amount cases a valid date, so that a missing BookgDt can't be what they are
// refused for.
const std::string Booked = "<BookgDt><Dt>2024-01-05</Dt></BookgDt>";

INSTANTIATE_TEST_SUITE_P(
    Statement, CamtRefusals,
    ::testing::Values(
        CamtRefusal{"no_statement", document(""), "bank.xml: the file holds no statement (Stmt)"},
        CamtRefusal{"no_sign",
                    document(statement("S", "X", "<Ntry><Amt>1.00</Amt>" + Booked + "</Ntry>")),
                    "bank.xml, line 5: the entry has CdtDbtInd \"\", not CRDT or DBIT"},
        CamtRefusal{"signed_amount",
                    document(statement("S", "X",
                                       "<Ntry><Amt>-1.00</Amt><CdtDbtInd>DBIT"
                                       "</CdtDbtInd>" +
                                           Booked + "</Ntry>")),
                    "bank.xml, line 5: amount \"-1.00\" has a sign: CdtDbtInd gives it"},
        CamtRefusal{"fraction_of_a_cent",
                    document(statement("S", "X",
                                       "<Ntry>\n<Amt>1.001</Amt><CdtDbtInd>DBIT"
                                       "</CdtDbtInd>" +
                                           Booked + "</Ntry>")),
                    "bank.xml, line 6: amount \"1.001\" is not a whole number of cents"},
        CamtRefusal{"impossible_date",
                    document(statement("S", "X",
                                       "<Ntry><Amt>1</Amt><CdtDbtInd>DBIT</CdtDbtInd>"
                                       "<BookgDt><Dt>2024-02-30</Dt></BookgDt></Ntry>")),
                    "bank.xml, line 5: date \"2024-02-30\" is no date"},
        CamtRefusal{"no_date",
                    document(statement("S", "X",
                                       "<Ntry><Amt>1</Amt><CdtDbtInd>DBIT</CdtDbtInd>"
                                       "</Ntry>")),
                    "bank.xml, line 5: the entry has no BookgDt"},
        CamtRefusal{"crossed_tags", document("<Stmt><Id>S</Stmt></Id>"),
                    "bank.xml, line 4: </Stmt> where </Id> belongs"},
        CamtRefusal{"cut_short",
                    [] {
                      const std::string whole = document(statement("S", "X", ""));
                      return whole.substr(0, whole.find("</Stmt>"));
                    }(),
                    "bank.xml, line 5: the file ends inside <Stmt>: it is cut short"},
        CamtRefusal{"nested_too_deeply", document([] {
                      std::string deep;
                      for (int i = 0; i < 100000; ++i) {
                        deep += "<a>";
                      }
                      return deep;
                    }()),
                    "bank.xml, line 4: the elements are nested too deeply"}),
    tally::test::CaseName{});

}  // namespace
