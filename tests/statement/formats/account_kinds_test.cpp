// Only a checking account is reconciled: every kind of account an OFX, QIF or CAMT.053 file can
// name, read and then taken or refused as the command would, and the formats that name none.
#include <gtest/gtest.h>

#include <string>

#include "statement/account_choice.h"
#include "statement/formats/reader.h"
#include "support/case_name.h"

namespace {

using tally::statement::chooseAccount;
using tally::statement::readStatement;

// An empty type leaves the whole ACCTTYPE element out, which stands for a file that says nothing
// about the kind, not for one with an empty value. ACCTID and ACCTTYPE have no end tags, as the
// SGML form of OFX allows.
std::string ofxAccount(const std::string& type) {
  return "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>A1" +
         (type.empty() ? std::string() : "<ACCTTYPE>" + type) +
         "</BANKACCTFROM><BANKTRANLIST></BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1>"
         "</OFX>\n";
}

// The type goes in unchanged, so "Oth A" keeps its inner blank. One complete record follows the
// header.
std::string qifAccount(const std::string& type) {
  return "!Type:" + type + "\nD1/5/2024\nT-1.00\n^\n";
}

// As with OFX, an empty code drops the whole Tp element, so the account names no kind at all.
std::string camtAccount(const std::string& code) {
  return "<Document><BkToCstmrStmt><Stmt><Id>S</Id><Acct><Id><IBAN>DE1</IBAN></Id>" +
         (code.empty() ? std::string() : "<Tp><Cd>" + code + "</Cd></Tp>") +
         "</Acct></Stmt></BkToCstmrStmt></Document>\n";
}

struct KindCase {
  std::string name;
  std::string contents;
  // Empty when the account is taken; else the refusal after "bank: ".
  std::string refusal;
};

class AccountKinds : public ::testing::TestWithParam<KindCase> {};

// Reading and judging are separate steps: readStatement must accept even a savings or card file,
// and the refusal comes from chooseAccount.
TEST_P(AccountKinds, AreTakenOnlyWhenChecking) {
  const auto file = readStatement("bank", GetParam().contents, nullptr);
  const auto chosen = chooseAccount(file, "bank", std::nullopt);
  if (GetParam().refusal.empty()) {
    EXPECT_TRUE(chosen.ok()) << chosen.error().message();
  } else {
    // This has to stop the test, because the next lines read error(), which needs a failed result.
    ASSERT_FALSE(chosen.ok());
    EXPECT_EQ(chosen.error().kind(), tally::Error::Kind::Refused);
    // The prefix is the file name handed to chooseAccount, so the table holds just the words after
    // it.
    EXPECT_EQ(chosen.error().message(), "bank: " + GetParam().refusal);
  }
}

// Ends each refusal in the table: "a savings account" + Not gives "a savings account, not a
// checking account".
const std::string Not = ", not a checking account";

// Silence counts in the account's favour: OFX without ACCTTYPE, CAMT without Tp and MT940 are all
// taken. An unknown OFX type such as BROKERAGE is refused, yet CAMT's OTHR is taken. Several codes
// share one wording, as CREDITLINE, ODFT and MGLD all give "a line of credit".
INSTANTIATE_TEST_SUITE_P(
    Statement, AccountKinds,
    ::testing::Values(
        KindCase{"ofx_checking", ofxAccount("CHECKING"), ""},
        KindCase{"ofx_no_type", ofxAccount(""), ""},
        KindCase{"ofx_savings", ofxAccount("SAVINGS"), "a savings account" + Not},
        KindCase{"ofx_money_market", ofxAccount("MONEYMRKT"), "a savings account" + Not},
        KindCase{"ofx_line_of_credit", ofxAccount("CREDITLINE"), "a line of credit" + Not},
        KindCase{"ofx_certificate_of_deposit", ofxAccount("CD"), "a certificate of deposit" + Not},
        KindCase{"ofx_unknown_type", ofxAccount("BROKERAGE"),
                 "an account of a kind the program does not know" + Not},
        KindCase{"ofx_credit_card",
                 "<OFX><CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS><CCACCTFROM><ACCTID>4111"
                 "</CCACCTFROM><BANKTRANLIST></BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS>"
                 "</CREDITCARDMSGSRSV1></OFX>\n",
                 "a credit-card statement" + Not},
        KindCase{"qif_bank", qifAccount("Bank"), ""},
        KindCase{"qif_credit_card", qifAccount("CCard"), "a credit-card statement" + Not},
        KindCase{"qif_cash", qifAccount("Cash"), "a cash account" + Not},
        KindCase{"qif_other_asset", qifAccount("Oth A"), "an asset account" + Not},
        KindCase{"qif_other_liability", qifAccount("Oth L"), "a liability account" + Not},
        KindCase{"qif_investment", qifAccount("Invst"), "an investment account" + Not},
        KindCase{"camt_no_type", camtAccount(""), ""},
        KindCase{"camt_current", camtAccount("CACC"), ""},
        KindCase{"camt_transacting", camtAccount("TRAN"), ""},
        KindCase{"camt_salary", camtAccount("SLRY"), ""},
        KindCase{"camt_cash_payment", camtAccount("CASH"), ""},
        KindCase{"camt_settlement", camtAccount("SACC"), ""},
        KindCase{"camt_other", camtAccount("OTHR"), ""},
        KindCase{"camt_savings", camtAccount("SVGS"), "a savings account" + Not},
        KindCase{"camt_limited_liquidity_savings", camtAccount("LLSV"), "a savings account" + Not},
        KindCase{"camt_money_market", camtAccount("MOMA"), "a savings account" + Not},
        KindCase{"camt_overnight_deposit", camtAccount("ONDP"), "a savings account" + Not},
        KindCase{"camt_loan", camtAccount("LOAN"), "a loan account" + Not},
        KindCase{"camt_overdraft", camtAccount("ODFT"), "a line of credit" + Not},
        KindCase{"camt_marginal_lending", camtAccount("MGLD"), "a line of credit" + Not},
        KindCase{"camt_card", camtAccount("CARD"), "a credit-card statement" + Not},
        KindCase{"mt940_names_no_kind", ":20:A\n:25:1\n:60F:C240101EUR1,\n:62F:C240101EUR1,\n-\n",
                 ""}),
    tally::test::CaseName{});

// What decides is whether the file says checking, says another kind, or says nothing.
TEST(AccountKinds, SayWhetherTheFileCallsThemChecking) {
  using tally::statement::IsChecking;
  // The suite above can't tell Yes from NotSaid, since both are taken; here they are kept apart.
  // OTHR is the case to watch: the file does name a code, but one that settles nothing, so it
  // counts as NotSaid, like a missing Tp.
  const struct {
    std::string contents;
    IsChecking said;
  } cases[] = {
      {ofxAccount("CHECKING"), IsChecking::Yes},
      {ofxAccount(""), IsChecking::NotSaid},
      {ofxAccount("SAVINGS"), IsChecking::No},
      {qifAccount("Bank"), IsChecking::Yes},
      {camtAccount("CACC"), IsChecking::Yes},
      {camtAccount(""), IsChecking::NotSaid},
      {camtAccount("OTHR"), IsChecking::NotSaid},
      {camtAccount("CARD"), IsChecking::No},
      {":20:A\n:25:1\n:60F:C240101EUR1,\n:62F:C240101EUR1,\n-\n", IsChecking::NotSaid},
  };
  for (const auto& c : cases) {
    const auto file = readStatement("bank", c.contents, nullptr);
    // Guards the index on the next line. A failure here ends the whole loop, while a wrong kind
    // lets the later cases run; the contents in the message tell which case it was.
    ASSERT_EQ(file.accounts.size(), 1U) << c.contents;
    EXPECT_EQ(file.accounts[0].kind.isChecking, c.said) << c.contents;
  }
}

}  // namespace
