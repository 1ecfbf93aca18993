// The register model: entries, payees and the document-number scheme.
#pragma once

#include <string>
#include <string_view>

#include "core/document_number.h"

namespace tally {

inline constexpr int MaxEntries = 200;
inline constexpr int MaxAutoPayees = 40;
inline constexpr int AccountNameSlots = 50;

inline constexpr float MaxAccountCode = 45;
inline constexpr float ServiceChargeAccount = 48;
inline constexpr float AutoWithdrawalAccount = 49;
inline constexpr float DepositAccount = 50;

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
  return isClearedNumber(entry.docNumber);
}

}  // namespace tally
