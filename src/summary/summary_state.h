// Values of the Return Summary screens.
#pragma once

#include <array>
#include <string>

namespace tally {

struct SummaryState {
  int archiveOpenFlag = 0;
  int summaryChoice = 0;
  float selectedAccount = 0;
  std::string monthYear;
  std::string summaryFileName;
  std::array<float, 51> accountTotals{};
  std::array<float, 201> foundDocNumbers{};
  std::array<float, 201> foundAmounts{};
  int nextFoundSlot = 1;
};

}  // namespace tally
