// Document numbers: a register entry has no field for its kind and none for whether the bank
// has returned it; both are packed into its number. This is the one place that unpacks them,
// and that packs them again.
#pragma once

#include <string_view>

namespace tally {

struct RegisterEntry;

inline constexpr float CheckNumberLimit = 10000;
inline constexpr float DepositBase = 150000;
inline constexpr float ClearedOffset = 500000;
inline constexpr float ServiceChargeBase = 625000;
inline constexpr float AutoDepositBase = 650000;

// An automatic withdrawal is numbered by its date, mmddyy: from 01/01/00 to 12/31/99.
inline constexpr float EarliestWithdrawalDate = 10100;
inline constexpr float LatestWithdrawalDate = 123199;

// The bounds of the balance statement's totals, each compared exclusively: open checks and
// withdrawals below OpenDocumentsBound (just above every date), open deposits between
// DepositBase and OpenDepositsBound, cleared checks and withdrawals between ClearedOffset and
// ClearedWithdrawalsBound (so one cleared on 12/31/99 is in none), cleared and automatic
// deposits above AutoDepositBase. Service charges fall in none of them.
inline constexpr float OpenDocumentsBound = 126000;
inline constexpr float OpenDepositsBound = DepositBase + 1000;
inline constexpr float ClearedWithdrawalsBound = ClearedOffset + LatestWithdrawalDate;

// The payee of an automatic deposit. A cleared deposit and a cleared automatic deposit share
// their number range, so in an archive only this text tells them apart.
inline constexpr std::string_view AutoDepositPayee = "~~ AUTOMATIC ~~";

// Other is a number no kind is given: an open 150000 or 151000 and up (a withdrawal whose
// date was typed past 12/31), a negative check once cleared, and the like.
enum class DocumentKind {
  Check,
  AutomaticWithdrawal,
  Deposit,
  ServiceCharge,
  AutomaticDeposit,
  Other
};

// What a document number holds.
struct DocumentNumber {
  DocumentKind kind = DocumentKind::Other;
  bool cleared = false;
  // The number as an archive keeps it: without ClearedOffset. An open document's own number.
  float archiveNumber = 0;
  friend bool operator==(const DocumentNumber&, const DocumentNumber&) = default;
};

// A number as the register holds it. By its number alone a cleared automatic deposit is a
// cleared deposit: documentKindOf tells them apart.
//
// Open (below ClearedOffset): checks below CheckNumberLimit (larger check numbers lie among
// the dates and count as withdrawals), withdrawals below DepositBase, deposits between
// DepositBase and OpenDepositsBound. Cleared: the kind of the number less every ClearedOffset
// it carries (a document cleared twice carries it twice): checks below CheckNumberLimit,
// withdrawals below the archived service charges (125000), service charges below DepositBase,
// deposits between DepositBase and OpenDepositsBound.
DocumentNumber decodeDocumentNumber(float docNumber);
// A number as an archive holds it: every document there is cleared.
DocumentNumber decodeArchivedNumber(float archiveNumber);
// The number of the register that `decoded` was read from.
float registerNumberOf(const DocumentNumber& decoded);

// The kind of a document: its number's, and for a cleared deposit the payee marker, which is
// the only thing that tells an automatic deposit.
DocumentKind documentKindOf(const DocumentNumber& number, std::string_view payee);
DocumentKind documentKindOf(const RegisterEntry& entry);
// Whether a document of this kind raised the balance when it was booked.
bool isIncome(DocumentKind kind);

// A number of ClearedOffset or more is a cleared document.
constexpr bool isClearedNumber(float docNumber) {
  return docNumber >= ClearedOffset;
}
// What clearing a document makes of its number.
constexpr float clearedNumber(float docNumber) {
  return docNumber + ClearedOffset;
}

// The number of a deposit, a service charge or an automatic deposit at register index
// `index`: its kind's base plus the index, so a service charge and an automatic deposit are
// cleared from the start. Any other kind is numbered otherwise and gives 0.
float numberedDocument(DocumentKind kind, int index);

// Which of the balance statement's totals counts a document, by the bounds above.
enum class StatementTotal {
  OutstandingChecks,
  OutstandingDeposits,
  MonthWithdrawals,
  MonthDeposits,
  None
};
StatementTotal statementTotalOf(float docNumber);

}  // namespace tally
