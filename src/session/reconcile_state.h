// Values of the reconciliation screens that live on between screens.
#pragma once

namespace tally {

struct ReconcileState {
  float returnedDocNumber = 0;
  float lastDocumentLocated = 0;
  float serviceCharge = 0;
  float autoDeposit = 0;
  // The working totals of the balance statement.
  float monthWithdrawals = 0;
  float monthDeposits = 0;
  float statementBalance = 0;
  float outstandingBalance = 0;
  float outstandingChecks = 0;
  float outstandingDeposits = 0;
};

}  // namespace tally
