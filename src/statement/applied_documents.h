// Which cleared documents of the register the applied rows name for certain, and
// which were cleared or booked by hand: a document number is reused from month to month (and a
// withdrawal's date within one), so an applied row names a document only by its number,
// amount and account code together, and only while no archive written since its apply may
// have taken that document.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/register_model.h"
#include "files/applied_rows.h"

namespace tally::statement {

// A document of an archive (numbered as the archive holds it), the day the archive was last
// written, and the archive's name.
struct ArchivedDocument {
  RegisterEntry entry;
  std::chrono::sys_days written;
  std::string archive = {};
};

// The number of the document as an archive keeps it: without ClearedOffset.
std::int64_t archiveNumberOf(float docNumber);

// For each entry of the register: a cleared document that no applied row names for
// certain. Where the applied rows may name a document that went to an archive since,
// the like documents of the register count as cleared by hand, so that nothing is booked twice.
std::vector<bool> clearedByHand(std::span<const RegisterEntry> entries,
                                std::span<const AppliedRow> appliedRows,
                                std::span<const ArchivedDocument> archived);

}  // namespace tally::statement
