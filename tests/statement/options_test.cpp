// The command line of `tallymate statement` and the account it takes from a statement file.
#include "statement/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement/account_choice.h"
#include "support/case_name.h"

namespace tally::test {
namespace {

using statement::StatementOptions;

// Makes the argument list the parser takes: one mutable char pointer for each word, with no
// program or subcommand name put in front. The words are taken by value so that data() gives
// writable characters, and they outlive the parser's call.
ErrorOr<StatementOptions> parse(std::vector<std::string> words) {
  std::vector<char*> arguments;
  // The loop must go by reference: a copy would die at the end of each round and leave its pointer
  // dangling.
  for (std::string& word : words) {
    arguments.push_back(word.data());
  }
  return statement::parseStatementArguments(arguments);
}

// Both ways to give a value are mixed here, "--rules=r.rules" in one word and "--account" "DE12"
// in two, so each form has to leave the next word in its right role.
TEST(StatementOptions, EveryOptionAndTheStatement) {
  const auto parsed = parse({"--apply", "--book-all", "--rules=r.rules", "--account", "DE12",
                             "--window", "0", "--report=csv", "bank.csv"});
  // An assertion that ends the test, because value() is read right after it.
  ASSERT_TRUE(parsed.ok());
  const auto& options = parsed.value();
  EXPECT_TRUE(options.apply);
  EXPECT_TRUE(options.bookAll);
  EXPECT_EQ(options.rulesPath, "r.rules");
  EXPECT_EQ(options.accountId, "DE12");
  // 0 is the lowest window accepted and differs from the default of 4, so this fails if a given 0
  // is treated as no value.
  EXPECT_EQ(options.windowDays, 0);
  EXPECT_EQ(options.report, statement::ReportFormat::Csv);
  EXPECT_EQ(options.statementPath, "bank.csv");
}

TEST(StatementOptions, DefaultsAndHelp) {
  const StatementOptions options = parse({"bank.ofx"}).value();
  EXPECT_FALSE(options.apply);
  EXPECT_EQ(options.windowDays, 4);
  EXPECT_EQ(options.report, statement::ReportFormat::Text);
  // Help needs no statement file, while "--apply" alone is refused below for lacking one.
  EXPECT_TRUE(parse({"--help"}).value().help);
  EXPECT_TRUE(statement::statementHelp().starts_with("Usage: tallymate statement "));
}

// One command line that must be refused, with the whole message expected for it.
struct UsageCase {
  std::string name;
  std::vector<std::string> words;
  std::string message;
};

class StatementUsage : public ::testing::TestWithParam<UsageCase> {};

// The message is compared in full, so a change of wording, quotes or range in the parser has to be
// made in the cases too.
TEST_P(StatementUsage, IsRefusedWithWhatWasWrong) {
  const auto parsed = parse(GetParam().words);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().kind(), Error::Kind::Usage);
  EXPECT_EQ(parsed.error().message(), GetParam().message);
}

// The window cases stand just outside both ends of 0 to 14, at -1 and 15, and "4d" shows that a
// leading number is not enough. In the last case the option is the final word, so nothing is left
// to be its value; the file before it is not taken instead.
INSTANTIATE_TEST_SUITE_P(
    Lines, StatementUsage,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--bogus", "b.ofx"}, "unrecognized option '--bogus'"},
        UsageCase{
            "WindowTooLong", {"--window", "15", "b.ofx"}, "invalid window '15' (0 to 14 days)"},
        UsageCase{"WindowNegative", {"--window=-1", "b.ofx"}, "invalid window '-1' (0 to 14 days)"},
        UsageCase{
            "WindowNotANumber", {"--window=4d", "b.ofx"}, "invalid window '4d' (0 to 14 days)"},
        UsageCase{
            "ReportUnknown", {"--report", "pdf", "b.ofx"}, "invalid report 'pdf' (text or csv)"},
        UsageCase{"NoStatement", {"--apply"}, "missing statement file"},
        UsageCase{"TwoStatements",
                  {"a.ofx", "b.ofx"},
                  "one statement file at a time ('b.ofx' is one too many)"},
        UsageCase{
            "WindowWithoutValue", {"b.ofx", "--window"}, "option '--window' requires an argument"}),
    CaseName{});

// Sets only the id and the kind; all else in the account keeps its default.
statement::AccountStatement account(std::string id, statement::AccountKind kind) {
  statement::AccountStatement made;
  made.id = std::move(id);
  made.kind = kind;
  return made;
}

// Ids run from A0 to A(count - 1), so 25 accounts end at A24. All are checking accounts, which
// leaves the choice between them open.
std::vector<statement::AccountStatement> manyAccounts(int count) {
  std::vector<statement::AccountStatement> accounts;
  for (int each = 0; each < count; ++each) {
    accounts.push_back(account("A" + std::to_string(each), statement::account_kinds::Checking));
  }
  return accounts;
}

struct AccountCase {
  std::string name;
  std::vector<statement::AccountStatement> accounts;
  // Empty optional stands for a command line without --account.
  std::optional<std::string> wanted;
  // The id taken, or a part of the refusal.
  std::string taken;
  // Empty when the choice must succeed; otherwise taken is not looked at.
  std::string refusal;
};

class AccountChoice : public ::testing::TestWithParam<AccountCase> {};

TEST_P(AccountChoice, TakesOnlyABankAccount) {
  statement::StatementFile file;
  file.accounts = GetParam().accounts;
  const auto chosen = statement::chooseAccount(file, "bank.ofx", GetParam().wanted);
  // The refusal text picks the branch: a case that leaves it empty by mistake would be run as one
  // that must succeed.
  if (GetParam().refusal.empty()) {
    ASSERT_TRUE(chosen.ok()) << chosen.error().message();
    EXPECT_EQ(chosen.value()->id, GetParam().taken);
  } else {
    ASSERT_FALSE(chosen.ok());
    // Only a part has to be found, so the cases can leave out the rest of the message.
    EXPECT_NE(chosen.error().message().find(GetParam().refusal), std::string::npos)
        << chosen.error().message();
  }
}

namespace account_kinds = statement::account_kinds;

// In the first case the credit card stands before the checking account, so simply taking the first
// account would fail. Naming a card with --account does not make it acceptable either. The
// refusals that list ids are bounded twice: of 25 accounts ten are named and 25 - 10 = 15 are
// counted, and an id of 5000 characters is cut to 40 and "...", while the short A1 beside it stays
// whole.
INSTANTIATE_TEST_SUITE_P(
    Files, AccountChoice,
    ::testing::Values(AccountCase{"OneCheckingAccountNeedsNothingMore",
                                  {account("C1", account_kinds::CreditCard),
                                   account("A1", account_kinds::Checking)},
                                  std::nullopt,
                                  "A1",
                                  ""},
                      AccountCase{"SeveralNeedTheAccountOption",
                                  {account("A1", account_kinds::Checking),
                                   account("A2", account_kinds::Checking)},
                                  std::nullopt,
                                  "",
                                  "name one with --account ID"},
                      AccountCase{"TheAccountOptionNamesOne",
                                  {account("A1", account_kinds::Checking),
                                   account("A2", account_kinds::Checking)},
                                  "A2",
                                  "A2",
                                  ""},
                      AccountCase{"OnlyACreditCardIsRefused",
                                  {account("C1", account_kinds::CreditCard)},
                                  std::nullopt,
                                  "",
                                  "a credit-card statement, not a checking account"},
                      AccountCase{"ANamedCreditCardIsRefused",
                                  {account("C1", account_kinds::CreditCard)},
                                  "C1",
                                  "",
                                  "not a checking account"},
                      AccountCase{"AnUnknownAccountIsRefused",
                                  {account("A1", account_kinds::Checking)},
                                  "A9",
                                  "",
                                  "no account A9 in this file (it holds A1)"},
                      AccountCase{"ManyAccountsAreNamedInPart", manyAccounts(25), std::nullopt, "",
                                  "(A0, A1, A2, A3, A4, A5, A6, A7, A8, A9, and 15 more): name "
                                  "one"},
                      AccountCase{"ALongIdIsCut",
                                  {account("A1", account_kinds::Checking),
                                   account(std::string(5000, '7'), account_kinds::Checking)},
                                  std::nullopt,
                                  "",
                                  "(A1, " + std::string(40, '7') + "...): name one"},
                      AccountCase{
                          "AFileWithoutAccounts", {}, std::nullopt, "", "no account statement"}),
    CaseName{});

}  // namespace
}  // namespace tally::test
