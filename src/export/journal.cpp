#include "export/journal.h"

#include <set>

#include "core/cents.h"

namespace tally {

namespace {

constexpr std::size_t AccountColumnWidth = 44;
constexpr std::size_t AmountWidth = 14;
constexpr std::string_view Indent = "    ";

// Characters, not bytes, so that names with accents line up.
std::size_t displayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (const char ch : utf8) {
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
      ++width;
    }
  }
  return width;
}

void appendPosting(std::string& out, std::string_view account, long long cents) {
  out += Indent;
  out += account;
  const std::string amount = dollarText(cents);
  const std::size_t used = displayWidth(account) + amount.size();
  // At least two blanks: they end the account name.
  out.append(
      used + 2 < AccountColumnWidth + AmountWidth ? AccountColumnWidth + AmountWidth - used : 2,
      ' ');
  out += amount;
  out += '\n';
}

constexpr std::string_view OpeningPayee = "Opening balance";

// A semicolon would begin a comment for hledger and cut the description short, and a bar
// would split it into a payee and a note, so that hledger and ledger saw different payees.
std::string journalText(std::string_view payee, const Document& document) {
  std::string text = payee.empty() ? std::string(kindName(document.kind)) : std::string(payee);
  for (char& ch : text) {
    if (ch == ';') {
      ch = ',';
    } else if (ch == '|') {
      ch = '/';
    }
  }
  return text;
}

// The payee a tool shows: the bank's text where a statement gave one.
std::string description(const Document& document) {
  return journalText(shownPayee(document), document);
}

constexpr std::string_view RegisterPayeeTag = "register_payee";

}  // namespace

std::string dollarText(long long cents) {
  const std::string text = centsText(cents);
  return text.starts_with('-') ? "-$" + text.substr(1) : "$" + text;
}

std::string journalText(const ExportBook& book) {
  std::string out =
      "; The register of a tallymate folder: its monthly archives, its open and cleared\n"
      "; documents, and an opening balance for what the folder no longer holds.\n"
      "\n"
      "commodity $\n"
      "tag source\n"
      "tag line\n"
      "tag " +
      std::string(RegisterPayeeTag) + "\n";
  for (const std::string& account : book.accounts) {
    out += "account " + account + "\n";
  }
  std::set<std::string> payees{std::string(OpeningPayee)};
  for (const Document& document : book.documents) {
    payees.insert(description(document));
  }
  for (const std::string& payee : payees) {
    out += "payee " + payee + "\n";
  }

  out += "\n" + isoText(book.openingDate) + " * " + std::string(OpeningPayee) + "\n";
  out += std::string(Indent) + "; source: balance\n";
  appendPosting(out, CheckingAccount, book.openingCents);
  appendPosting(out, OpeningAccount, -book.openingCents);

  for (const Document& document : book.documents) {
    out += "\n" + isoText(document.date);
    out += document.status == DocumentStatus::Cleared ? " * (" : " ! (";
    out += document.number + ") " + description(document) + "\n";
    out += std::string(Indent) + "; source: " + document.sourceFile + "\n";
    out += std::string(Indent) + "; line: " + std::to_string(document.sourceLine) + "\n";
    if (!document.bankText.empty()) {
      out += std::string(Indent) + "; " + std::string(RegisterPayeeTag) + ": " +
             journalText(document.payee, document) + "\n";
    }
    appendPosting(out, document.account, -document.cents);
    appendPosting(out, CheckingAccount, document.cents);
  }
  return out;
}

}  // namespace tally
