// The archive scan's tables, which the Return Summary menu fills and its two screens read.
#pragma once

#include <array>
#include <string>

namespace tally {

// Account codes 0 to 50 have a total; 1 to 45 are shown.
inline constexpr int SummaryAccountSlots = 50;
// The documents of one account that one scan can collect.
inline constexpr int FoundSlots = 200;

struct SummaryState {
  // Chooses what a failed read does: while set, a failure to read the archive shows " That
  // File, ... is NOT Available " and leads back to the Return Summary menu; while clear, a
  // failure is skipped without a word, as everywhere else. The menu sets it each time it is
  // shown, and leaving for the main menu clears it.
  bool archiveOpenFlag = false;
  float selectedAccount = 0;
  std::string summaryFileName;
  std::array<float, SummaryAccountSlots + 1> accountTotals{};
  // Slots 1 to FoundSlots; slot 0 is never filled.
  std::array<float, FoundSlots + 1> foundDocNumbers{};
  std::array<float, FoundSlots + 1> foundAmounts{};
  int nextFoundSlot = 1;
};

}  // namespace tally
