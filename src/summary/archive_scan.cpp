#include "summary/archive_scan.h"

#include "core/amounts.h"
#include "files/field_reader.h"
#include "files/register_line.h"

namespace tally {

namespace {

void addToTotal(SummaryState& state, const RegisterEntry& record) {
  const double slot = roundHalfToEven(record.accountCode);
  if (!(slot >= 0 && slot <= SummaryAccountSlots)) {
    return;
  }
  state.accountTotals[static_cast<std::size_t>(slot)] += record.amount;
}

void collectIfSelected(SummaryState& state, const RegisterEntry& record) {
  if (record.accountCode != state.selectedAccount || state.nextFoundSlot > FoundSlots) {
    return;
  }
  const auto slot = static_cast<std::size_t>(state.nextFoundSlot);
  state.foundDocNumbers[slot] = record.docNumber;
  state.foundAmounts[slot] = record.amount;
  ++state.nextFoundSlot;
}

}  // namespace

void clearScanTables(SummaryState& state) {
  state.accountTotals.fill(0);
  state.foundDocNumbers.fill(0);
  state.foundAmounts.fill(0);
  state.nextFoundSlot = 1;
}

bool scanArchive(SummaryState& state, int summaryChoice, std::string_view contents) {
  FieldReader reader(contents);
  RegisterEntry record;
  while (reader.hasMore()) {
    if (!readRegisterRecord(reader, record)) {
      return false;
    }
    if (summaryChoice == 1) {
      addToTotal(state, record);
    } else if (summaryChoice == 2) {
      collectIfSelected(state, record);
    }
  }
  return true;
}

}  // namespace tally
