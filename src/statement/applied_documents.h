// Which cleared documents of the register the memory of applied rows names for certain, and
// which were cleared or booked by hand: a document number is reused from month to month (and a
// withdrawal's date within one), so a row of the memory names a document only by its number,
// amount and account code together, and only while no archive written since its apply may
// have taken that document.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "core/register_model.h"
#include "files/statement_seen.h"

namespace tally::statement {

// A document of an archive (numbered as the archive holds it) and the day the archive was
// last written.
struct ArchivedDocument {
  RegisterEntry entry;
  std::chrono::sys_days written;
};

// The amount in whole cents, the nearest; 0 for one no cents can hold.
std::int64_t heldCents(float amount);

// For each entry of the register: a cleared document that no row of the memory names for
// certain. Where the rows of the memory may name a document that went to an archive since,
// the like documents of the register count as cleared by hand, so that nothing is booked twice.
std::vector<bool> clearedByHand(std::span<const RegisterEntry> entries,
                                std::span<const SeenRow> memory,
                                std::span<const ArchivedDocument> archived);

}  // namespace tally::statement
