// QIF statements: the bank section's transactions (splits, categories and other sections
// passed over), check numbers from N, the opening balance Quicken writes as a transaction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement/formats/reader.h"
#include "support/case_name.h"
#include "support/statement_text.h"

namespace {

namespace account_kinds = tally::statement::account_kinds;
using tally::statement::Format;
using tally::statement::readStatement;
using tally::test::readError;
using tally::test::rowTexts;

TEST(StatementQif, ReadsTheBankSectionOnly) {
  const std::string contents =
      "!Type:Cat\nNBills\nDBills of the house\n^\n"                    // lines 1-4
      "!Type:Bank\n"                                                   // 5
      "D1/ 2'2024\nT0.00\nCX\nPOpening Balance\nL[Checking]\n^\n"      // 6-11
      "D1/05'2024\nT-1,234.56\nN1001\nPRent\nMJanuary\nLHousing\n^\n"  // 12-18
      "D01/06/2024\nU250.00\nT250.00\nNDEP\nPPayroll\n"                // 19-23
      "SIncome\nEPart one\n$200.00\nD1/01'2024\nSIncome\n$50.00\n^\n"  // 24-30
      "\r\nD1/7/24\r\nT-20\r\nNATM\r\nPCash\r\n^\r\n"                  // 31-37
      "!Type:Invst\nD1/08'2024\nNBuy\nT100.00\n^\n";
  const auto file = readStatement("bank.qif", contents, nullptr);
  EXPECT_EQ(file.format, Format::Qif);
  // The investment section's trades are no bank rows; it is an account, but of no rows.
  ASSERT_EQ(file.accounts.size(), 2U);
  // Sections become accounts in the order of the file; the category list before them becomes none.
  EXPECT_EQ(file.accounts[1].kind, account_kinds::Investment);
  EXPECT_TRUE(file.accounts[1].rows.empty());
  EXPECT_EQ(file.accounts[0].kind, account_kinds::Checking);
  // Payee and memo are joined by " / ". "1/05'2024" and "1/7/24" are both dates in 2024, and the
  // comma in "-1,234.56" only groups the digits. A word such as DEP or ATM in N is kept as a note
  // on the row.
  EXPECT_EQ(rowTexts(file.accounts[0]),
            (std::vector<std::string>{
                "L12 2024-01-05 -1234.56 check 1001 Rent / January",
                "L19 2024-01-06 250.00 credit Payroll {number \"DEP\" is no check number (1 to "
                "9999)}",
                "L32 2024-01-07 -20.00 debit Cash {number \"ATM\" is no check number (1 to 9999)}",
            }));
}

// A file saved with CR line ends alone reads line by line, as with LF or CR LF.
TEST(StatementQif, LinesEndedByACarriageReturnAloneAreLines) {
  // If the lone CR were no line end, the whole text would be one line; L2 in the expected row
  // shows that lines are counted as well as split.
  const auto file =
      readStatement("old.qif", "!Type:Bank\rD1/05'2024\rT-12.50\rN101\rPRent\r^\r", nullptr);
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0]),
            (std::vector<std::string>{"L2 2024-01-05 -12.50 check 101 Rent"}));
}

// Bank sections without an account record are one account even with a card section between them,
// so the rows of January 5 and 7 end up together.
TEST(StatementQif, CardAndBankSectionsAreTwoAccounts) {
  const auto file =
      readStatement("all.qif",
                    "!Type:Bank\nD1/5/2024\nT-1.00\n^\n!Type:CCard\nD1/6/2024\nT-2.00\n^\n"
                    "!Type:Bank\nD1/7/2024\nT-3.00\n^\n",
                    nullptr);
  ASSERT_EQ(file.accounts.size(), 2U);
  EXPECT_EQ(file.accounts[0].kind, account_kinds::Checking);
  EXPECT_EQ(file.accounts[0].rows.size(), 2U);
  EXPECT_EQ(file.accounts[1].kind, account_kinds::CreditCard);
}

// Both sections are of type Bank, so only the name in the !Account record before each keeps them
// apart. The account record ends with its own "^" and must not be taken for a transaction.
TEST(StatementQif, AccountRecordsNameTheSectionsAfterThem) {
  const auto file =
      readStatement("all.qif",
                    "!Option:AutoSwitch\n!Account\nNEveryday\nTBank\n^\n!Type:Bank\nD1/5/2024\n"
                    "T-1.00\n^\n!Account\nNRainy day\nTBank\n^\n!Type:Bank\nD1/6/2024\nT-2.00\n^\n",
                    nullptr);
  ASSERT_EQ(file.accounts.size(), 2U);
  EXPECT_EQ(file.accounts[0].id, "Everyday");
  EXPECT_EQ(file.accounts[1].id, "Rainy day");
  EXPECT_EQ(rowTexts(file.accounts[1]), std::vector<std::string>{"L15 2024-01-06 -2.00 debit"});
}

// Month first is the usual reading, which would make 03/01 March 1. The later 25/12 rules that out
// for the whole file, so the order has to be settled from all dates before the first row is given
// its day.
TEST(StatementQif, DatesAreDayFirstWhenTheFileCanOnlyMeanThat) {
  // 25/12 can only be day first; so 03/01 is January 3.
  const auto file = readStatement(
      "uk.qif", "!Type:Bank\nD03/01/2024\nT-1.00\n^\nD25/12/2023\nT-2.00\n^\n", nullptr);
  ASSERT_EQ(file.accounts.size(), 1U);
  EXPECT_EQ(rowTexts(file.accounts[0]),
            (std::vector<std::string>{"L2 2024-01-03 -1.00 debit", "L5 2023-12-25 -2.00 debit"}));
  // Dates that can only be day first beside ones that can only be month first: no order
  // fits them all, and the first that does not fit is refused.
  EXPECT_EQ(readError("mixed.qif", "!Type:Bank\nD12/25/2023\nT-1.00\n^\nD25/12/2023\nT-2.00\n^\n"),
            "mixed.qif, line 5: date \"25/12/2023\" is no date");
}

struct QifRefusal {
  // Serves the test's name only: letters, digits and underscores, unlike the other cases.
  std::string name;
  std::string contents;
  std::string error;
};

class QifRefusals : public ::testing::TestWithParam<QifRefusal> {};

// Compares the whole message, file name and line included.
TEST_P(QifRefusals, NameTheFileAndLine) {
  EXPECT_EQ(readError("bank.qif", GetParam().contents), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Statement, QifRefusals,
    ::testing::Values(
        QifRefusal{"no_date", "!Type:Bank\nT-1.00\nPShop\n^\n",
                   "bank.qif, line 2: the transaction has no date (D)"},
        QifRefusal{"no_amount", "!Type:Bank\nD1/5/2024\n^\n",
                   "bank.qif, line 2: the transaction has no amount (T)"},
        QifRefusal{"impossible_date", "!Type:Bank\nPShop\nD2/30/2024\nT-1.00\n^\n",
                   "bank.qif, line 3: date \"2/30/2024\" is no date"},
        QifRefusal{"fraction_of_a_cent", "!Type:Bank\nD2/3/2024\nT-1.001\n^\n",
                   "bank.qif, line 3: amount \"-1.001\" is not a whole number of cents"},
        QifRefusal{"cut_short", "!Type:Bank\nD2/3/2024\nT-1.00\n^\nD2/4/2024\nT-1",
                   "bank.qif, line 5: the transaction does not end with a line \"^\": the file "
                   "is cut short"},
        QifRefusal{"no_bank_section", "!Type:Cat\nNFood\n^\n",
                   "bank.qif: the file holds no !Type:Bank section"}),
    tally::test::CaseName{});

}  // namespace
