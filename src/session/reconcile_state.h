// What Remove Returned Documents keeps while an entry screen takes a missing document.
#pragma once

namespace tally {

struct ReconcileState {
  // The number typed last, and the one located before it, shown when the screen comes back.
  float returnedDocNumber = 0;
  float lastDocumentLocated = 0;
};

}  // namespace tally
