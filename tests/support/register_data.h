// Register contents for tests: the document numbers of a register, and archive lines.
#pragma once

#include <string>
#include <vector>

#include "session/session.h"

namespace tally::test {

// The document numbers of entries 1 to entryCount, in register order.
std::vector<float> docNumbers(const Session& session);
// One line of an archive (or register) file for a document paid to "PAYEE".
std::string archiveLine(float docNumber, float accountCode, float amount);

}  // namespace tally::test
