// The account of a statement file the command reconciles, or why it takes none.
#include "statement/account_choice.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "statement/formats/charset.h"

namespace tally::statement {

namespace {

// Only a checking account is reconciled. An account whose file does not say (MT940, most
// CAMT files, CSV) is taken as the bank account it is given as.
bool isTakenAsChecking(const AccountStatement& account) {
  return account.kind.isChecking != IsChecking::No;
}

// The ids a refusal lists: a damaged or hostile file may hold thousands of accounts, or an id
// of megabytes, so the list names the first few and counts the others.
constexpr std::size_t ListedIds = 10;
constexpr std::size_t ShownIdLength = 40;

std::string idsOf(const std::vector<const AccountStatement*>& accounts) {
  std::string text;
  for (std::size_t each = 0; each < accounts.size() && each < ListedIds; ++each) {
    const std::string& id = accounts[each]->id;
    text += each == 0 ? "" : ", ";
    text += id.empty() ? "(no id)" : std::string(utf8Cut(id, ShownIdLength));
    text += id.size() > ShownIdLength ? "..." : "";
  }
  if (accounts.size() > ListedIds) {
    text += ", and " + std::to_string(accounts.size() - ListedIds) + " more";
  }
  return text;
}

}  // namespace

ErrorOr<const AccountStatement*> chooseAccount(const StatementFile& file, std::string_view fileName,
                                               const std::optional<std::string>& accountId) {
  const std::string name(fileName);
  std::vector<const AccountStatement*> all;
  std::vector<const AccountStatement*> checking;
  for (const AccountStatement& account : file.accounts) {
    all.push_back(&account);
    if (isTakenAsChecking(account)) {
      checking.push_back(&account);
    }
  }
  if (accountId) {
    for (const AccountStatement* account : all) {
      if (account->id == *accountId) {
        if (!isTakenAsChecking(*account)) {
          return Error::refused(name + ": account " + *accountId + " is " +
                                std::string(account->kind.name) + ", not a checking account");
        }
        return account;
      }
    }
    return Error::refused(name + ": no account " + *accountId + " in this file" +
                          (all.empty() ? std::string() : " (it holds " + idsOf(all) + ")"));
  }
  if (checking.size() == 1) {
    return checking.front();
  }
  if (checking.size() > 1) {
    return Error::refused(name + ": several checking accounts (" + idsOf(checking) +
                          "): name one with --account ID");
  }
  if (all.empty()) {
    return Error::refused(name + ": no account statement in this file");
  }
  const AccountKind kind = all.front()->kind;
  const bool oneKind = std::all_of(
      all.begin(), all.end(), [&](const AccountStatement* each) { return each->kind == kind; });
  if (oneKind && kind == account_kinds::CreditCard) {
    return Error::refused(name + ": a credit-card statement, not a checking account");
  }
  if (oneKind) {
    return Error::refused(name + ": " + std::string(kind.name) + ", not a checking account");
  }
  return Error::refused(name + ": no checking account in this file (it holds " + idsOf(all) + ")");
}

}  // namespace tally::statement
