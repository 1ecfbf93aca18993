// Unpacking and packing the kind and the cleared state of a document number.
#include "core/document_number.h"

#include "core/register_model.h"

namespace tally {

namespace {

std::string_view withoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Archived service charges are numbered 125000 + index: the cleared range less the offset.
constexpr float ArchivedServiceChargeBase = ServiceChargeBase - ClearedOffset;

bool isDepositNumber(float number) {
  return number > DepositBase && number < OpenDepositsBound;
}

DocumentKind openKindOf(float number) {
  if (number < CheckNumberLimit) {
    return DocumentKind::Check;
  }
  if (number < DepositBase) {
    return DocumentKind::AutomaticWithdrawal;
  }
  return isDepositNumber(number) ? DocumentKind::Deposit : DocumentKind::Other;
}

// `base` is the number without any offset of clearing.
DocumentKind clearedKindOf(float base) {
  if (base < CheckNumberLimit) {
    return DocumentKind::Check;
  }
  if (base < ArchivedServiceChargeBase) {
    return DocumentKind::AutomaticWithdrawal;
  }
  if (base < DepositBase) {
    return DocumentKind::ServiceCharge;
  }
  return isDepositNumber(base) ? DocumentKind::Deposit : DocumentKind::Other;
}

}  // namespace

DocumentNumber decodeArchivedNumber(float archiveNumber) {
  // In double precision, so that no offset taken off rounds the number.
  double base = archiveNumber;
  while (base >= ClearedOffset) {
    base -= ClearedOffset;
  }
  return {clearedKindOf(static_cast<float>(base)), true, archiveNumber};
}

DocumentNumber decodeDocumentNumber(float docNumber) {
  if (!isClearedNumber(docNumber)) {
    return {openKindOf(docNumber), false, docNumber};
  }
  return decodeArchivedNumber(docNumber - ClearedOffset);
}

float registerNumberOf(const DocumentNumber& decoded) {
  return decoded.cleared ? clearedNumber(decoded.archiveNumber) : decoded.archiveNumber;
}

DocumentKind documentKindOf(const DocumentNumber& number, std::string_view payee) {
  if (number.cleared && number.kind == DocumentKind::Deposit &&
      withoutBlanksAround(payee) == AutoDepositPayee) {
    return DocumentKind::AutomaticDeposit;
  }
  return number.kind;
}

DocumentKind documentKindOf(const RegisterEntry& entry) {
  return documentKindOf(decodeDocumentNumber(entry.docNumber), entry.payee);
}

bool isIncome(DocumentKind kind) {
  return kind == DocumentKind::Deposit || kind == DocumentKind::AutomaticDeposit;
}

float numberedDocument(DocumentKind kind, int index) {
  const auto place = static_cast<float>(index);
  switch (kind) {
    case DocumentKind::Deposit:
      return DepositBase + place;
    case DocumentKind::ServiceCharge:
      return ServiceChargeBase + place;
    case DocumentKind::AutomaticDeposit:
      return AutoDepositBase + place;
    case DocumentKind::Check:
    case DocumentKind::AutomaticWithdrawal:
    case DocumentKind::Other:
      break;
  }
  return 0;
}

StatementTotal statementTotalOf(float docNumber) {
  if (docNumber < OpenDocumentsBound) {
    return StatementTotal::OutstandingChecks;
  }
  if (docNumber > DepositBase && docNumber < OpenDepositsBound) {
    return StatementTotal::OutstandingDeposits;
  }
  if (docNumber > ClearedOffset && docNumber < ClearedWithdrawalsBound) {
    return StatementTotal::MonthWithdrawals;
  }
  if (docNumber > AutoDepositBase) {
    return StatementTotal::MonthDeposits;
  }
  return StatementTotal::None;
}

}  // namespace tally
