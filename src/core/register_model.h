// The register model: entries, payees and the document-number scheme.
#pragma once

#include <string>
#include <string_view>

namespace tally {

inline constexpr int MaxEntries = 200;
inline constexpr int MaxAutoPayees = 40;
inline constexpr int AccountNameSlots = 50;

inline constexpr float CheckNumberLimit = 10000;
inline constexpr float DepositBase = 150000;
inline constexpr float ClearedOffset = 500000;
inline constexpr float ServiceChargeBase = 625000;
inline constexpr float AutoDepositBase = 650000;
inline constexpr float MaxAccountCode = 45;
inline constexpr float ServiceChargeAccount = 48;
inline constexpr float AutoWithdrawalAccount = 49;
inline constexpr float DepositAccount = 50;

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

// Every numeric value is single precision, as the register files and the screens show it.
struct RegisterEntry {
  float docNumber = 0;
  float accountCode = 0;
  float amount = 0;
  std::string payee;
  friend bool operator==(const RegisterEntry&, const RegisterEntry&) = default;
};

struct AutoPayee {
  std::string name;
  std::string address;
  std::string cityStateZip;
  std::string memo;
  float amount = 0;
  float accountCode = 0;
  friend bool operator==(const AutoPayee&, const AutoPayee&) = default;
};

inline bool isCleared(const RegisterEntry& entry) {
  return entry.docNumber >= ClearedOffset;
}

}  // namespace tally
