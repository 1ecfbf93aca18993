// The documents of a register folder as an accounting book: each with its kind, status, date,
// accounts and signed amount in cents, and the opening balance that makes the checking
// account come to the folder's balance.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/document_number.h"
#include "export/folder_reader.h"

namespace tally {

enum class DocumentStatus { Cleared, Pending };

// "check", "deposit", "automatic withdrawal", "service charge", "automatic deposit", "other".
std::string_view kindName(DocumentKind kind);

inline constexpr std::string_view CheckingAccount = "Assets:Checking";
inline constexpr std::string_view OpeningAccount = "Equity:Opening Balances";

struct Document {
  DocumentKind kind = DocumentKind::Check;
  DocumentStatus status = DocumentStatus::Pending;
  CalendarDate date;
  // The document's own number: the check number, the withdrawal's mmddyy, the deposit's
  // number, without the offset of a cleared document.
  std::string number;
  // Rounded to a whole number, as the summary takes it.
  int accountCode = 0;
  // The name account.dat gives the code, in UTF-8; empty when it gives none.
  std::string accountName;
  // The account of the other posting: "Expenses:Groceries", "Income:Deposits".
  std::string account;
  // In UTF-8, without the blanks around it.
  std::string payee;
  // The bank's text of the statement row that cleared or booked the document (statement.seen),
  // control characters as blanks; empty for none.
  std::string bankText;
  // How the document changes the checking account: a check is negative, a deposit positive.
  long long cents = 0;
  std::string sourceFile;
  int sourceLine = 0;
};

// What a tool is to show as the document's payee: the bank's text where a statement row gave
// one, else the register's payee.
inline const std::string& shownPayee(const Document& document) {
  return document.bankText.empty() ? document.payee : document.bankText;
}

struct ExportBook {
  // Ordered by date; documents of one date keep the order of the archives and the register.
  std::vector<Document> documents;
  long long balanceCents = 0;
  // The balance less every document: what the folder no longer shows.
  long long openingCents = 0;
  // The date of the earliest document, so that the opening balance comes first.
  CalendarDate openingDate;
  // Every account a posting names, sorted.
  std::vector<std::string> accounts;
  // The account.dat name of each code 1 to 50, in UTF-8 without the blanks around it, cut to
  // a length every tool reads; slot 0 stays empty.
  std::array<std::string, AccountNameSlots + 1> accountNames;
};

// For every code 1 to 50 and every code a document has: the name of its account below
// Expenses or Income, `leafOf` its account.dat name, or `unnamed(code)` where that gives
// nothing. Where several codes come to one name, each gets `withCode(name, code)` instead, so
// that no two codes mix and a code keeps its name from one export to the next.
struct LeafRules {
  std::function<std::string(std::string_view name)> leafOf;
  std::function<std::string(int code)> unnamed;
  std::function<std::string(const std::string& leaf, int code)> withCode;
};
std::map<int, std::string> accountLeaves(const ExportBook& book, const LeafRules& rules);

// The day a document is booked on, chosen here and nowhere else: its own date where it has
// one (a withdrawal's mmddyy), else the last day of its archive's month for an archived one,
// else `today`, the day the export runs; never a day after `today`, so that no tool takes a
// document for a future one.
CalendarDate bookingDate(std::optional<CalendarDate> ownDate,
                         std::optional<CalendarDate> archiveMonthEnd, CalendarDate today);

// `today` is the day the export runs.
ExportBook buildBook(const RegisterFolder& folder, CalendarDate today);

}  // namespace tally
