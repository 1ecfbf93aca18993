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
  // True while the Return Summary screens are in use: a failed archive read is then reported
  // as an unavailable archive. Leaving for the main menu sets it back.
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
